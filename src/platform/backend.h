#pragma once

#include <QString>
#include <memory>

namespace platform {

class StorageBackend;
class WmiQuery;
class VolumeSystem;
class PerfCounters;
class JobFiles;
class JobClock;

// The set of OS services the program uses, chosen once at start-up.
class Backend {
public:
    virtual ~Backend() = default;
    virtual QString name() const = 0;
    virtual StorageBackend& storage() = 0;
    virtual WmiQuery& wmi() = 0;
    virtual VolumeSystem& volumes() = 0;
    virtual PerfCounters& perfCounters() = 0;
    // The disk jobs' test files and the clock their timings and waits run on.
    virtual JobFiles& jobFiles() = 0;
    virtual JobClock& jobClock() = 0;
};

// "sim" reads simulated drives from a fixture folder; "linux" talks to this machine.
std::shared_ptr<Backend> createBackend(const QString& name, const QString& simFixtureDir, QString* error = nullptr);

// Selection from the environment: KESTROVA_PLATFORM=sim|linux (default linux) and
// KESTROVA_SIM_DIR for the fixture folder (defaultSimDir when unset).
std::shared_ptr<Backend> createBackendFromEnvironment(const QString& defaultSimDir, QString* error = nullptr);

// The backend the program runs on. Installed once by main (tests install their
// own); until then a linux backend is created on first use.
Backend& currentBackend();
void installBackend(std::shared_ptr<Backend> backend);

} // namespace platform
