/*
 * Translates an NVMe admin command into the structure the kernel's passthrough ioctl takes, either
 * in place or as raw bytes. The data buffer is passed by address, not copied, so it must outlive
 * the ioctl that uses the structure.
 */
#include "platform/linux/nvmepassthru.h"

#include <linux/nvme_ioctl.h>

#include <cstring>

namespace platform::nvmepassthru {

static_assert(sizeof(nvme_passthru_cmd) == 72, "kernel NVMe passthrough layout");

void encode(const NvmeAdminCommand& command, void* buffer, nvme_passthru_cmd* out)
{
    // Fields not set below, such as the metadata address, must reach the kernel as zero.
    std::memset(out, 0, sizeof(*out));
    out->opcode = command.opcode;
    out->nsid = command.nsid;
    out->addr = quint64(reinterpret_cast<quintptr>(buffer));
    out->data_len = quint32(command.data.size());
    out->cdw10 = command.cdw10;
    out->cdw11 = command.cdw11;
    out->cdw12 = command.cdw12;
    out->cdw13 = command.cdw13;
    out->cdw14 = command.cdw14;
    out->cdw15 = command.cdw15;
    // The kernel counts in milliseconds: 5 seconds become 5000.
    out->timeout_ms = command.timeoutSeconds * 1000;
}

QByteArray encodeBytes(const NvmeAdminCommand& command, quint64 bufferAddress)
{
    nvme_passthru_cmd cmd;
    encode(command, reinterpret_cast<void*>(quintptr(bufferAddress)), &cmd);
    return QByteArray(reinterpret_cast<const char*>(&cmd), int(sizeof(cmd)));
}

} // namespace platform::nvmepassthru
