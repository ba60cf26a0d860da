#include "platform/storage/drive.h"

#include "platform/errorcodes.h"

namespace platform {

namespace {
bool unsupported(quint32* error)
{
    if (error)
        *error = error::NotSupported;
    return false;
}
} // namespace

bool Drive::executeAta(AtaCommand&, quint32* error) { return unsupported(error); }
bool Drive::executeNvmeAdmin(NvmeAdminCommand&, quint32* error) { return unsupported(error); }
bool Drive::readTemperatures(TemperatureReport*, quint32* error) { return unsupported(error); }
bool Drive::acceptsControl(quint32) const { return true; }
bool Drive::readAt(quint64, char*, quint32, quint32* error) { return unsupported(error); }
bool Drive::writeAt(quint64, const char*, quint32, quint32* error) { return unsupported(error); }

} // namespace platform
