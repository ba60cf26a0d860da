#pragma once

#include <QtGlobal>

// The SNMP port and the wait of every NAS request. Tests point the clients at
// loopback peers on their own port and shorten the wait through the override;
// the program always uses the defaults.
struct NasClientTiming {
    quint16 snmpPort = 161;
    int waitMs = 8000;
};

const NasClientTiming& nasClientTiming();

// Test-only: replaces the timing for its lifetime (one at a time, GUI thread).
class NasClientTimingOverride {
public:
    explicit NasClientTimingOverride(NasClientTiming timing);
    ~NasClientTimingOverride();
    NasClientTimingOverride(const NasClientTimingOverride&) = delete;
    NasClientTimingOverride& operator=(const NasClientTimingOverride&) = delete;

private:
    NasClientTiming previous_;
};
