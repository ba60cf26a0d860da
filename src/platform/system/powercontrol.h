#pragma once

#include <QList>
#include <QString>

namespace platform {

enum class PowerRequest { Shutdown, Restart, Sleep, Hibernate };

// System power requests of a critical alert.
class PowerControl {
public:
    virtual ~PowerControl() = default;
    // Makes sure the process may ask for the power requests; false when it may not.
    virtual bool enableShutdownPrivilege() = 0;
    // true when the system accepted the request.
    virtual bool request(PowerRequest request) = 0;
};

// Asks systemd-logind over the system bus (PowerOff, Reboot, Suspend, Hibernate).
class LogindPowerControl : public PowerControl {
public:
    bool enableShutdownPrivilege() override;
    bool request(PowerRequest request) override;
};

// Remembers requests instead of carrying them out: the simulated platform and tests.
class RecordingPowerControl : public PowerControl {
public:
    bool enableShutdownPrivilege() override
    {
        ++privilegeRequests;
        return privilegeGranted;
    }
    bool request(PowerRequest request) override
    {
        requests << request;
        return accept;
    }

    QList<PowerRequest> requests;
    int privilegeRequests = 0;
    bool privilegeGranted = true;
    bool accept = true;
};

} // namespace platform
