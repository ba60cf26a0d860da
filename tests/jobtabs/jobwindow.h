#pragma once

// The main window on simulated drives for the job-tab tests: a job clock the test
// can hold, a count of the FARM log reads, a volume query the storage scan can be
// held in, a scripted prompter, the window's ports with a settable local time, and
// access to the window's private members.

#include "mainwindow/kestrova.h"
#include "mainwindow/windowports.h"
#include "platform/backend.h"
#include "platform/jobs/jobclock.h"
#include "platform/sim/simbackend.h"
#include "platform/storage/storagebackend.h"
#include "platform/volumes/volumesystem.h"
#include "support/scriptedprompter.h"
#include "support/tempsettingsstore.h"

#include <QMutex>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <memory>

namespace jobwindow {

// Time of the jobs that passes only when a job sleeps. While held, the sleeps of
// job threads wait (the GUI thread never does); allow() lets that many through.
// A hold also ends once the flag given to releaseWhenSet is set, so a held job
// runs on when the window sets its cancel flag.
class GateClock : public platform::JobClock {
public:
    qint64 nowMs() override { return m_us.load() / 1000; }
    void sleepUs(qint64 microseconds) override;

    void hold() { m_permits = 0; }
    void allow(int sleeps) { m_permits += sleeps; }
    void release() { m_permits = -1; }
    void releaseWhenSet(std::shared_ptr<std::atomic_bool> flag);
    int waiting() const { return m_waiting.load(); }

private:
    bool mayPass();

    std::atomic<qint64> m_us{0};
    std::atomic<int> m_permits{-1};
    std::atomic<int> m_waiting{0};
    QMutex m_mutex;
    std::shared_ptr<std::atomic_bool> m_releaseFlag;
};

// The simulated drives behind two probes: every READ LOG EXT of log A6h (FARM)
// is counted, and the free-space query of the storage scan can be held.
class ProbedBackend : public platform::Backend {
public:
    ProbedBackend(QList<platform::SimDriveSpec> drives, std::shared_ptr<GateClock> clock);
    ~ProbedBackend() override;

    QString name() const override { return QStringLiteral("sim"); }
    platform::StorageBackend& storage() override;
    platform::WmiQuery& wmi() override { return m_sim->wmi(); }
    platform::VolumeSystem& volumes() override;
    platform::PerfCounters& perfCounters() override { return m_sim->perfCounters(); }
    platform::JobFiles& jobFiles() override { return m_sim->jobFiles(); }
    platform::JobClock& jobClock() override { return m_sim->jobClock(); }

    int farmReads() const;
    // Holds the free-space query of job threads until released or the flag is set.
    void holdFreeSpace();
    void releaseFreeSpace(std::shared_ptr<std::atomic_bool> whenSet = nullptr);
    bool freeSpaceWaiting() const;

private:
    struct Probes;
    std::shared_ptr<platform::SimBackend> m_sim;
    std::unique_ptr<Probes> m_probes;
};

// The drive fixtures of tests/fixtures/drives plus drive 6, a small Toshiba hard
// disk (64 MiB, serial "../X/7") with a slow range at sector 2048, two unreadable
// sectors at 40000 and a volume mounted at `volumeRoot` without a size; the SSD
// (drive 1) aborts self-test commands.
QList<platform::SimDriveSpec> drivesWithScratchDisk(const QString& volumeRoot);

// The scripted prompter, and something to do while a file dialog is open (where
// the event loop of a real dialog could let a scan finish).
class Prompter : public ScriptedPrompter {
public:
    QString getFileName(QWidget* parent, const FileDialogRequest& request) override
    {
        if (whileFileDialogOpen)
            whileFileDialogOpen();
        return ScriptedPrompter::getFileName(parent, request);
    }
    std::function<void()> whileFileDialogOpen;
};

// One window test's surroundings, set up in init() and torn down in cleanup().
class Environment {
public:
    explicit Environment(bool elevated = true);
    ~Environment();

    // The window after its first scan (which selects the first row), with the
    // drive `select` selected when it is 0 or more.
    std::unique_ptr<Kestrova> makeWindow(int select = -1);
    // Settings written before the window reads them.
    void storeSettings(const std::function<void(AppSettings&)>& change);

    testsupport::TempStore store;
    QTemporaryDir volume; // the scratch disk's mounted folder
    std::shared_ptr<GateClock> clock = std::make_shared<GateClock>();
    std::shared_ptr<ProbedBackend> backend;
    Prompter prompter;
    QDateTime now;              // the window's local time
    bool trayAvailable = false; // whether the window gets a tray icon
};

} // namespace jobwindow

// The window's private members, for the tests.
class KestrovaTestAccess {
public:
    explicit KestrovaTestAccess(Kestrova& window) : w(window) {}
    KestrovaForm& ui() { return w.ui; }
    // Shows a page as its tab or View menu entry does (built then, when first shown).
    void showPage(QWidget* page) { w.onShowTabRequested(page); }
    AppSettings& settings() { return w.settings; }
    QList<DiskInfo>& disks() { return w.disks; }
    bool scanInProgress() const { return w.scanInProgress; }
    JobRunner& sectorScanJob() { return w.sectorScanJob; }
    JobRunner& benchmarkJob() { return w.benchmarkJob; }
    JobRunner& storageScanJob() { return w.storageScanJob; }
    JobRunner& selfTestJob() { return w.selfTestJob; }
    bool selfTestRunning() const { return w.selfTestRunning; }
    const QHash<QString, BadSectorScanResult>& lastSectorScans() const { return w.lastSectorScans; }
    QList<DiskInfo> selfTestQueue() const { return w.selfTestQueue; }
    bool selfTestQueueActive() const { return w.selfTestQueueActive; }
    bool selfTestQueueScheduled() const { return w.selfTestQueueScheduled; }
    QWidget* vendorTab() { return w.vendorTab; }
    QString queueMonitoredSelfTests(int mode, int* count) { return w.queueMonitoredSelfTests(mode, count); }
    void schedulerTick() { w.onSchedulerTimer(); }
    void agentSelfTestRequest(int mode) { w.onQueuedSelfTestRequest(mode); }
    void refresh() { w.onRefreshTriggered(); }

    // The listed disk of a drive number (index -1 when not listed) and its key.
    DiskInfo disk(int driveNumber) const;
    QString diskKey(int driveNumber) const;
    // Selects the row of a drive number; false when it is not listed.
    bool selectDrive(int driveNumber);
    // Makes the Vendor / FARM tab current, as its View menu entry does.
    void showVendorTab();
    // Waits until the scan (refresh) started last has put its list in place.
    bool waitForScan();

private:
    Kestrova& w;
};
