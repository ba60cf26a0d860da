#pragma once

#include <QByteArray>

namespace platform {

// Whether the process holds the rights that raw disk access needs.
class PrivilegeCheck {
public:
    virtual ~PrivilegeCheck() = default;
    virtual bool isElevated() const = 0;
};

// Effective uid 0, or the raw-I/O capability in the effective set.
class LinuxPrivilegeCheck : public PrivilegeCheck {
public:
    bool isElevated() const override;
};

// A switch for the simulated platform and tests.
class FixedPrivilegeCheck : public PrivilegeCheck {
public:
    explicit FixedPrivilegeCheck(bool elevated) : elevated(elevated) {}
    bool isElevated() const override { return elevated; }
    bool elevated;
};

// Parses the "CapEff:" line of /proc/<pid>/status; true when CAP_SYS_RAWIO is set.
bool capEffHasRawIo(const QByteArray& procStatus);

} // namespace platform
