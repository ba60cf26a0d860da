#pragma once

#include "platform/sim/simdrivespec.h"
#include "platform/storage/drive.h"

namespace platform {

// A drive answered entirely from its fixture. Only well-formed commands
// succeed; anything else fails the way a real drive would.
class SimDrive : public Drive {
public:
    explicit SimDrive(SimDriveSpec spec);

    DriveIdentity identity() const override;
    const SimDriveSpec& spec() const { return m_spec; }

private:
    SimDriveSpec m_spec;
};

} // namespace platform
