#pragma once

#include "platform/sim/simatacontrol.h"
#include "platform/sim/simdrivespec.h"
#include "platform/storage/drive.h"

#include <QMutex>

namespace platform {

// What a simulated drive remembers between commands (and between opens: the
// storage backend keeps one SimDrive per fixture for its whole life).
struct SimDriveState {
    bool smartEnabled = true;
    SimAtaControlState control; // power mode and security
};

// A drive answered entirely from its fixture. Commands are dispatched through
// the tables of simatacommands.h and simnvmecommands.h; only well-formed
// commands succeed, anything else fails the way a real drive would.
class SimDrive : public Drive {
public:
    explicit SimDrive(SimDriveSpec fixture);

    DriveIdentity identity() const override;
    bool executeAta(AtaCommand& command, quint32* error) override;
    bool executeNvmeAdmin(NvmeAdminCommand& command, quint32* error) override;
    bool readTemperatures(TemperatureReport* report, quint32* error) override;
    bool acceptsControl(quint32 code) const override;

    const SimDriveSpec& fixture() const { return m_fixture; }
    // The fixture's "ata" and "nvme" sections (empty when the drive has none).
    QJsonObject ataSection() const;
    QJsonObject nvmeSection() const;
    // Only for command handlers, which run with the drive's lock held.
    SimDriveState& state() { return m_state; }

private:
    SimDriveSpec m_fixture;
    SimDriveState m_state;
    QMutex m_mutex;
};

} // namespace platform
