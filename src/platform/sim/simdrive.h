#pragma once

#include "platform/jobs/jobclock.h"
#include "platform/sim/simatacontrol.h"
#include "platform/sim/simdrivespec.h"
#include "platform/sim/simselftest.h"
#include "platform/storage/drive.h"

#include <QMutex>
#include <atomic>

namespace platform {

// What a simulated drive remembers between commands (and between opens: the
// storage backend keeps one SimDrive per fixture for its whole life).
struct SimDriveState {
    bool smartEnabled = true;
    SimAtaControlState control; // power mode and security
    SimSelfTestState ataSelfTest;
    SimSelfTestState nvmeSelfTest;
};

// A drive answered entirely from its fixture. Commands are dispatched through
// the tables of simatacommands.h and simnvmecommands.h; only well-formed
// commands succeed, anything else fails the way a real drive would.
class SimDrive : public Drive, public std::enable_shared_from_this<SimDrive> {
public:
    explicit SimDrive(SimDriveSpec fixture, std::shared_ptr<JobClock> clock = systemJobClock());

    DriveIdentity identity() const override;
    bool executeAta(AtaCommand& command, quint32* error) override;
    bool executeNvmeAdmin(NvmeAdminCommand& command, quint32* error) override;
    bool readTemperatures(TemperatureReport* report, quint32* error) override;
    bool acceptsControl(quint32 code) const override;
    std::unique_ptr<RawDevice> openRaw(RawMode mode, quint32* error) override;

    // Once a raw read reaches the fixture's "stopsAnsweringAt", the drive
    // answers no read any more for the life of the backend.
    void markStoppedAnswering() { m_stoppedAnswering = true; }
    bool stoppedAnswering() const { return m_stoppedAnswering; }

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
    std::shared_ptr<JobClock> m_clock;
    std::atomic<bool> m_stoppedAnswering{false};
};

} // namespace platform
