/*
 * Supplies the defaults of Drive, where an operation the backend does not override fails with
 * NotSupported, and builds the NVMe health log command.
 */
#include "platform/storage/drive.h"

#include "platform/errorcodes.h"

namespace platform {

namespace {
bool unsupported(quint32* error) { return error::fail(error, error::NotSupported); }
} // namespace

NvmeAdminCommand nvmeadmin::healthLogCommand()
{
    constexpr int LogSize = 512;
    NvmeAdminCommand log;
    log.opcode = GetLogPage;
    log.nsid = AllNamespaces;
    // 512 bytes are 128 dwords, coded as 127, so cdw10 becomes 0x7F0002. The buffer below must
    // match this length.
    log.cdw10 = ((LogSize / 4 - 1) << 16) | LogHealth; // NUMDL (zero-based dwords), LID
    log.direction = DataDirection::In;
    log.data = QByteArray(LogSize, '\0');
    return log;
}

bool Drive::executeAta(AtaCommand&, quint32* error) { return unsupported(error); }
bool Drive::executeNvmeAdmin(NvmeAdminCommand&, quint32* error) { return unsupported(error); }
bool Drive::readTemperatures(TemperatureReport*, quint32* error) { return unsupported(error); }
bool Drive::acceptsControl(quint32) const { return true; }
std::unique_ptr<RawDevice> Drive::openRaw(RawMode, quint32* error)
{
    unsupported(error);
    return nullptr;
}

} // namespace platform
