#pragma once

#include "platform/storage/drive.h"

#include <QByteArray>

struct nvme_passthru_cmd;

// NVMe admin commands for the kernel's NVME_IOCTL_ADMIN_CMD.
namespace platform::nvmepassthru {

// Fills the kernel's command structure; `buffer` is the data buffer of
// command.data.size() bytes (the address goes into the structure as is).
void encode(const NvmeAdminCommand& command, void* buffer, nvme_passthru_cmd* out);

// The 72 bytes of the structure as the kernel reads them, for byte-exact tests.
QByteArray encodeBytes(const NvmeAdminCommand& command, quint64 bufferAddress);

} // namespace platform::nvmepassthru
