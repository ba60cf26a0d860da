#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace platform {
class CounterQuery;
class PerfCounters;
class WmiQuery;
}

struct PerfSample {
    double readBytesPerSec = 0;
    double writeBytesPerSec = 0;
    double busyPercent = 0; // 0..100
};

// Live throughput and busy time of one physical disk from its performance
// counters, read through the counter service (backend 1), the management
// classes (backend 2) or both (3), plus running statistics. The owner reads
// the public fields directly. GUI thread only.
class DiskPerfSampler {
    Q_DECLARE_TR_FUNCTIONS(DiskPerfSampler)

public:
    // Milliseconds of a monotonic clock; never 0.
    using TickSource = std::function<quint64()>;

    // Sources of the current platform backend and the system clock.
    DiskPerfSampler();
    // Injected sources (each may be null for the backend's own) and clock.
    DiskPerfSampler(platform::PerfCounters* counters, platform::WmiQuery* wmi, TickSource ticks);
    ~DiskPerfSampler();
    DiskPerfSampler(const DiskPerfSampler&) = delete;
    DiskPerfSampler& operator=(const DiskPerfSampler&) = delete;

    bool open(int disk, QString* error = nullptr);
    void close();
    bool sampleViaPdh(PerfSample& out, QString* error = nullptr);
    bool sampleViaWmi(PerfSample& out, QString* error = nullptr);
    void accumulate(const PerfSample& sample);
    // Returns the statistics (totalReadBytes .. lastTickMs) to their reset values.
    void resetStatistics();

    qint32 backend = 0; // 0 none, 1 counter service, 2 management classes, 3 both
    std::unique_ptr<platform::CounterQuery> pdhQuery;
    int readCounter = -1;
    int writeCounter = -1;
    int busyCounter = -1;
    bool wmiConnected = false;
    qint32 diskIndex = -1;
    QString instanceName;
    quint64 totalReadBytes = 0;
    quint64 totalWriteBytes = 0;
    double peakBytesPerSec = 0;
    double avgBytesPerSec = 0;
    double avgBusyPercent = 0;
    qint32 averagedSamples = 0;
    bool hasPrevious = false;
    quint64 lastTickMs = 0;

    // The file both counter roads read where the system has no counter service
    // (/proc/diskstats on Linux): errors name it instead of PDH and WMI. Empty otherwise.
    QString sourceFile() const;

private:
    bool openWmi(int disk, QString* error);
    bool openPdh(int disk, bool wmiOpened, QString* error);
    platform::PerfCounters& counters() const;
    QString noInstanceError(const char* interfaceName, int disk, const QStringList& names) const;
    platform::WmiQuery& wmi() const;

    platform::PerfCounters* m_counters = nullptr;
    platform::WmiQuery* m_wmi = nullptr;
    TickSource m_ticks;
};

// Both counter roads already report the busy time in percent: only the range
// is enforced (a real 1 % stays 1 %).
double clampBusyPercent(double value);
