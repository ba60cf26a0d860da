// Runs the monitoring cycle without the window, over 8 simulated drives whose state
// changes from cycle to cycle (temperature, a growing sector count), on a history
// file in the program's own journal mode, and prints the mean cost of one cycle
// (the disk scan excluded: it runs once, before), the mean cost of the history
// write inside it, and the resident memory of the process before and after, so
// that a leak or a cost outside the write shows. (SQLite's
// page cache, up to about 2 MiB, fills during the first cycles and then stays.)
// The same run with a write-ahead log follows, labelled, for comparison only.
//
//   bench_monitoring [--cycles N]     (default 1000)

#include "app/history/historydatabase.h"
#include "app/settings/appsettings.h"
#include "disk/diskprobe.h"
#include "disk/healthscorer.h"
#include "disk/smartreader.h"
#include "disk/wmitemperature.h"
#include "platform/backend.h"
#include "platform/system/heaptuning.h"
#include "services/monitoring/alertdispatch.h"
#include "services/monitoring/criticalactionlatch.h"
#include "services/monitoring/monitoringcycle.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kDisks = 8;

// Stores the alerts like the window does; the user-facing channels cost nothing here.
class StoringChannels : public AlertChannels {
public:
    explicit StoringChannels(HistoryDatabase& database) : m_database(database) {}
    void storeAlerts(const QList<AlertRecord>& records) override
    {
        const HistoryDatabase::WriteBatch batch(m_database);
        for (const AlertRecord& record : records)
            m_database.insertAlert(record);
        stored += int(records.size());
    }
    void showTrayBalloon(const AlertRecord&, bool) override {}
    void playSound(bool, const QString&) override {}
    void showPopup(const AlertRecord&, bool) override {}
    void sendEmail(const AlertRecord&) override {}
    void postWebhook(const AlertRecord&) override {}
    void startExternalProgram(const QString&, const QStringList&) override {}
    void runPowerAction(int) override {}
    void runPanicBackup() override {}

    int stored = 0;

private:
    HistoryDatabase& m_database;
};

// The simulated drives, scanned once; copies with their own serials make up eight.
QList<DiskInfo> scanDrives()
{
    QString error;
    const auto backend = platform::createBackend(QStringLiteral("sim"), QStringLiteral(KESTROVA_DRIVE_FIXTURES), &error);
    if (!backend) {
        std::fprintf(stderr, "no simulated drives: %s\n", qPrintable(error));
        return {};
    }
    QList<DiskInfo> disks = enumeratePhysicalDisks(backend->storage());
    for (DiskInfo& disk : disks) {
        readSmart(backend->storage(), disk);
        HealthScorer::evaluate(disk);
    }
    fillWmiTemperatures(backend->wmi(), disks);
    for (int i = 0; !disks.isEmpty() && disks.size() < kDisks; ++i) {
        DiskInfo copy = disks.at(i);
        copy.index = int(disks.size());
        copy.serial = QStringLiteral("BENCH-COPY-%1").arg(i);
        disks << copy;
    }
    return disks;
}

// The state of the drives in one cycle: the temperature wanders over the warning
// limit and back, and every 50 cycles one more sector is reallocated on disk 0.
void changeDrives(QList<DiskInfo>& disks, int cycle)
{
    for (int d = 0; d < disks.size(); ++d)
        disks[d].temperatureC = 40 + (cycle + d * 3) % 25;
    disks[0].reallocatedSectors = cycle / 50;
}

double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : -1;
}

struct CycleCost {
    double cycleMs = 0;
    double writeMs = 0;
    double residentBeforeMiB = 0;
    double residentAfterMiB = 0;
    int alertsStored = 0;
};

// `cycles` monitoring cycles (after 20 to warm up) on a history file of their own,
// in the program's journal mode or, for comparison, with the write-ahead log on.
bool measureCycles(const QList<DiskInfo>& scanned, const QString& file, bool writeAheadLog, int cycles, CycleCost* cost)
{
    HistoryDatabase database(file);
    if (!database.open() || (writeAheadLog && !database.useWriteAheadLog())) {
        std::fprintf(stderr, "cannot open the history database %s\n", qPrintable(file));
        return false;
    }
    QList<DiskInfo> disks = scanned;
    AppSettings settings;
    settings.webhookEnabled = false;
    StoringChannels channels(database);
    CriticalActionLatch latch;
    QHash<QString, DiskInfo> previousStates;
    bool panicBackupDone = false;

    const auto runCycle = [&](int cycle, qint64* writeNs) {
        changeDrives(disks, cycle);
        QElapsedTimer write;
        write.start();
        recordCycleHistory(database, disks);
        *writeNs += write.nsecsElapsed();
        const QList<AlertRecord> alerts
            = cycleAlerts(disks, settings.alerts, settings, &previousStates, QDateTime::currentDateTime());
        latch.releaseCleared(evaluatedDiskKeys(disks), alerts);
        dispatchAlerts(alerts, settings, channels, false, &panicBackupDone, &latch);
    };

    qint64 warmupWriteNs = 0;
    for (int cycle = 0; cycle < 20; ++cycle)
        runCycle(cycle, &warmupWriteNs);
    cost->residentBeforeMiB = residentMiB();
    qint64 writeNs = 0;
    QElapsedTimer all;
    all.start();
    for (int cycle = 20; cycle < 20 + cycles; ++cycle)
        runCycle(cycle, &writeNs);
    cost->cycleMs = all.nsecsElapsed() / 1e6 / cycles;
    cost->writeMs = writeNs / 1e6 / cycles;
    cost->residentAfterMiB = residentMiB();
    cost->alertsStored = channels.stored;
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    platform::keepFreedHeapForReuse(); // as the program does at start
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int option = int(args.indexOf(QStringLiteral("--cycles")));
    const int cycles = option >= 0 && option + 1 < args.size() ? args.at(option + 1).toInt() : 1000;

    QTemporaryDir dir;
    QCoreApplication::setOrganizationName(QStringLiteral("KestrovaBench"));
    QCoreApplication::setApplicationName(QStringLiteral("KestrovaBench"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());

    const QList<DiskInfo> disks = scanDrives();
    if (disks.size() != kDisks)
        return 1;
    CycleCost programMode;
    CycleCost writeAheadLog;
    if (!measureCycles(disks, dir.filePath(QStringLiteral("history.db")), false, cycles, &programMode)
        || !measureCycles(disks, dir.filePath(QStringLiteral("history-wal.db")), true, cycles, &writeAheadLog))
        return 1;

    std::printf("%d cycles over %d simulated drives (scan excluded), %d alerts stored\n", cycles, kDisks,
                programMode.alertsStored);
    std::printf("history file in the program's own journal mode (rollback journal, as the program keeps it):\n");
    std::printf("  mean cycle          %8.3f ms\n", programMode.cycleMs);
    std::printf("  of it history write %8.3f ms (%.0f %%)\n", programMode.writeMs,
                programMode.cycleMs > 0 ? programMode.writeMs * 100 / programMode.cycleMs : 0.0);
    std::printf("  rest of the cycle   %8.3f ms\n", programMode.cycleMs - programMode.writeMs);
    std::printf("  resident memory     %8.1f MiB before, %8.1f MiB after (%+.1f MiB)\n", programMode.residentBeforeMiB,
                programMode.residentAfterMiB, programMode.residentAfterMiB - programMode.residentBeforeMiB);
    std::printf("for comparison only, a write-ahead log (the program does not turn it on):\n");
    std::printf("  mean cycle          %8.3f ms (history write %.3f ms)\n", writeAheadLog.cycleMs,
                writeAheadLog.writeMs);
    return 0;
}
