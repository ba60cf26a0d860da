#pragma once

#include <QJsonObject>
#include <QList>
#include <optional>

namespace platform {

// A device self-test as a simulated drive runs it: a start command begins it,
// and it moves one step each time the host reads its status (an ATA SMART
// READ DATA, an NVMe self-test log read) until the fixture's number of polls
// is reached. Finished, aborted and logged tests stay for the backend's life.
class SimSelfTestState {
public:
    struct Result {
        quint8 test = 0;   // ATA subcommand or NVMe self-test code (1 short, 2 extended)
        quint8 status = 0; // ATA execution status (upper four bits) or NVMe result code
    };

    // The fixture's "selfTest" object (of "ata.smart" or of "nvme").
    void load(const QJsonObject& selfTest);

    bool running() const { return m_running; }
    quint8 test() const { return m_test; }
    // 0..100 of the running test.
    int percentDone() const { return m_pollsTotal ? m_pollsDone * 100 / m_pollsTotal : 0; }
    // The execution status of the last test that ended, when one ended in this run.
    std::optional<quint8> lastStatus() const { return m_lastStatus; }
    const QList<Result>& log() const { return m_log; } // oldest first

    void start(quint8 test);
    // Ends a running test with `status` (ATA 1h / NVMe 1h: aborted by the host).
    void abort(quint8 status);
    // One look at the status: the running test takes its next step.
    void poll();

private:
    void finish(quint8 status);

    bool m_loaded = false;
    int m_pollsPerTest = 3;
    quint8 m_resultStatus = 0;
    bool m_running = false;
    quint8 m_test = 0;
    int m_pollsDone = 0;
    int m_pollsTotal = 0;
    std::optional<quint8> m_lastStatus;
    QList<Result> m_log;
};

} // namespace platform
