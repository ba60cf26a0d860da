#include "platform/sim/simdrive.h"

namespace platform {

SimDrive::SimDrive(SimDriveSpec spec)
    : m_spec(std::move(spec))
{
}

DriveIdentity SimDrive::identity() const { return m_spec.identity; }

} // namespace platform
