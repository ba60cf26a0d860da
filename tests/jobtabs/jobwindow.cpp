/*
 * Puts a window on simulated drives whose job threads a test can stop and let go. Calls to storage
 * and volumes pass through wrappers that forward to the simulated backend, one counting certain
 * log reads and the other able to hold the free-space query. The clock holds sleeping jobs in a
 * similar way, and both gates poll while a job thread waits and let the GUI thread straight
 * through. An Environment installs ports, backend and settings before a window is made, and on
 * destruction opens both gates before it resets the window ports. Window tests then select drives
 * and wait for scans through the access class.
 */
#include "jobtabs/jobwindow.h"

#include "app/history/historydatabase.h"
#include "platform/desktop/devicechangemonitor.h"
#include "platform/desktop/globalhotkeys.h"
#include "platform/storage/controlcodes.h"
#include "platform/system/privilegecheck.h"
#include "platform/system/systemports.h"
#include "support/alertmatrixrows.h"
#include "support/simdrives.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QTabBar>
#include <QThread>
#include <QtTest>

namespace jobwindow {

namespace {

// Compares with the thread the application object lives in, so an application must exist before
// this is called.
bool onJobThread()
{
    return QThread::currentThread() != QCoreApplication::instance()->thread();
}

// Counts READ LOG EXT (2Fh) of log address A6h sent through ATA pass-through.
class CountingChannel : public platform::DeviceChannel {
public:
    // The base class gets a shared_ptr with an empty owner: it points at the drive of the inner
    // channel but does not keep it alive, which is left to m_inner. Bases are initialised before
    // members, so inner is still filled when its drive is taken and is moved away only afterwards.
    CountingChannel(std::unique_ptr<platform::DeviceChannel> inner, std::atomic<int>* farmReads)
        : platform::DeviceChannel(std::shared_ptr<platform::Drive>(std::shared_ptr<platform::Drive>(), &inner->drive()))
        , m_inner(std::move(inner))
        , m_farmReads(farmReads)
    {
    }
    bool control(quint32 code, const QByteArray& input, int outputSize, QByteArray* output, quint32* error) override
    {
        // The current task file takes the last 8 of the 48 header bytes: byte 42 is its low LBA
        // register, which carries the log address, and byte 46 the command. The size test comes
        // first so that shorter input is not indexed out of range. Counting happens before the
        // call is forwarded, so a command that then fails counts too.
        if (code == platform::control::AtaPassThrough && input.size() >= 48 && quint8(input.at(46)) == 0x2F
            && quint8(input.at(42)) == 0xA6)
            ++*m_farmReads;
        return m_inner->control(code, input, outputSize, output, error);
    }

private:
    std::unique_ptr<platform::DeviceChannel> m_inner;
    std::atomic<int>* m_farmReads;
};

class CountingStorage : public platform::StorageBackend {
public:
    explicit CountingStorage(platform::StorageBackend& inner) : m_inner(inner) {}
    std::unique_ptr<platform::DeviceChannel> openDrive(int driveNumber, platform::DriveAccess access,
                                                       quint32* error) override
    {
        auto channel = m_inner.openDrive(driveNumber, access, error);
        if (!channel)
            return channel;
        // The channel keeps a pointer to this object's counter, so the storage must outlive the
        // channels it opens. A failed open was already passed on as null, with the error the inner
        // backend set.
        return std::make_unique<CountingChannel>(std::move(channel), &farmReads);
    }
    QList<int> driveNumbers(int limit) override { return m_inner.driveNumbers(limit); }
    QString deviceNode(int driveNumber) override { return m_inner.deviceNode(driveNumber); }

    std::atomic<int> farmReads{0};

private:
    platform::StorageBackend& m_inner;
};

// The simulated volumes; the free-space query of a job thread waits while held.
class HeldVolumes : public platform::VolumeSystem {
public:
    explicit HeldVolumes(platform::VolumeSystem& inner) : m_inner(inner) {}
    QStringList volumeNames() override { return m_inner.volumeNames(); }
    std::optional<QStringList> mountPaths(const QString& name) override { return m_inner.mountPaths(name); }
    bool labelAndFileSystem(const QString& path, QString* label, QString* fileSystem) override
    {
        return m_inner.labelAndFileSystem(path, label, fileSystem);
    }
    int driveType(const QString& root) override { return m_inner.driveType(root); }
    // A job thread polls every 200 microseconds until the hold is lifted or the release flag reads
    // true, and only then asks the simulated volumes.
    std::optional<platform::VolumeSpace> freeSpace(const QString& root) override
    {
        if (onJobThread()) {
            waiting = true;
            while (held && !releaseFlagSet())
                QThread::usleep(200);
            waiting = false;
        }
        return m_inner.freeSpace(root);
    }
    std::optional<quint64> volumeLength(const QString& name) override { return m_inner.volumeLength(name); }
    std::optional<QList<platform::VolumeExtent>> extents(const QString& path) override { return m_inner.extents(path); }
    QStringList logicalDriveRoots() override { return m_inner.logicalDriveRoots(); }
    std::optional<platform::DriveLayout> driveLayout(int diskNumber) override { return m_inner.driveLayout(diskNumber); }
    std::optional<QList<platform::BlockDeviceUse>> diskUses(int diskNumber) override
    {
        return m_inner.diskUses(diskNumber);
    }

    bool releaseFlagSet()
    {
        QMutexLocker lock(&mutex);
        return releaseFlag && releaseFlag->load();
    }

    std::atomic<bool> held{false};
    std::atomic<bool> waiting{false};
    // Guards the releaseFlag pointer, which the test may replace while a job thread polls it. The
    // atomic covers just the value pointed at, not the shared_ptr itself.
    QMutex mutex;
    std::shared_ptr<std::atomic_bool> releaseFlag;

private:
    platform::VolumeSystem& m_inner;
};

// Refuses each registration, so there is nothing to undo when a key is unregistered.
class NoHotKeys : public platform::GlobalHotKeys {
public:
    bool registerHotKey(int, Qt::KeyboardModifiers, int) override { return false; }
    void unregisterHotKey(int) override {}
};

} // namespace

// Time moves on after the gate has opened, so nowMs() does not yet include a sleep that is still
// held. A passed sleep of 300000 microseconds adds 300 ms; a negative one adds nothing.
void GateClock::sleepUs(qint64 microseconds)
{
    if (onJobThread()) {
        ++m_waiting;
        while (!mayPass())
            QThread::usleep(200);
        --m_waiting;
    }
    m_us += qMax<qint64>(0, microseconds);
}

// The flag stays installed until the next call replaces it. As it is tested before the permits,
// hold() has no effect while a set flag is in place; passing null removes it.
void GateClock::releaseWhenSet(std::shared_ptr<std::atomic_bool> flag)
{
    QMutexLocker lock(&m_mutex);
    m_releaseFlag = std::move(flag);
}

bool GateClock::mayPass()
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_releaseFlag && m_releaseFlag->load())
            return true;
    }
    // Negative permits mean open, 0 means held, and a positive number is how many sleeps may still
    // pass. The exchange keeps two threads from using the same permit: if both read 2, one stores
    // 1, the other fails, gets 1 reloaded into permits and stores 0.
    int permits = m_permits.load();
    while (permits != 0) {
        if (permits < 0 || m_permits.compare_exchange_weak(permits, permits - 1))
            return true;
    }
    return false;
}

// The wrappers hold references into the simulated backend, so it must live longer than they do.
// ProbedBackend ensures this by declaring m_sim before m_probes, which also makes it ready when
// the probes are built.
struct ProbedBackend::Probes {
    Probes(platform::SimBackend& sim) : storage(sim.storage()), volumes(sim.volumes()) {}
    CountingStorage storage;
    HeldVolumes volumes;
};

ProbedBackend::ProbedBackend(QList<platform::SimDriveSpec> drives, std::shared_ptr<GateClock> clock)
    : m_sim(std::make_shared<platform::SimBackend>(std::move(drives), true, std::move(clock)))
    , m_probes(std::make_unique<Probes>(*m_sim))
{
}

// Defined here because deleting the unique_ptr needs the complete Probes type.
ProbedBackend::~ProbedBackend() = default;

platform::StorageBackend& ProbedBackend::storage()
{
    return m_probes->storage;
}

platform::VolumeSystem& ProbedBackend::volumes()
{
    return m_probes->volumes;
}

int ProbedBackend::farmReads() const
{
    return m_probes->storage.farmReads.load();
}

void ProbedBackend::holdFreeSpace()
{
    m_probes->volumes.held = true;
}

// With a flag, the hold stays on and queries wait until that flag is set; without one, it ends at
// once.
void ProbedBackend::releaseFreeSpace(std::shared_ptr<std::atomic_bool> whenSet)
{
    if (whenSet) {
        QMutexLocker lock(&m_probes->volumes.mutex);
        m_probes->volumes.releaseFlag = std::move(whenSet);
        return;
    }
    m_probes->volumes.held = false;
}

bool ProbedBackend::freeSpaceWaiting() const
{
    return m_probes->volumes.waiting.load();
}

QList<platform::SimDriveSpec> drivesWithScratchDisk(const QString& volumeRoot)
{
    QList<platform::SimDriveSpec> drives;
    QString error;
    if (!platform::loadSimDriveFolder(testsupport::driveFixtureDir(), &drives, &error))
        qFatal("drive fixtures: %s", qPrintable(error));
    // Built as JSON so that special characters in the path are escaped. A folder /tmp/x becomes
    // ["/tmp/x/"], brackets included, and takes the place of ROOT below.
    const QByteArray root = QJsonDocument(QJsonArray{volumeRoot + QLatin1Char('/')}).toJson(QJsonDocument::Compact);
    // The partition starts at byte 1048576, which is sector 2048 at 512 bytes each, so the slow
    // range is its first 8 sectors. It is 62 MiB long and ends 1 MiB before the end of the 64 MiB
    // disk. The unreadable sectors 40000 and 40001 lie inside it.
    const QByteArray scratch = R"({
      "driveNumber": 6,
      "descriptor": {"vendorId": "", "productId": "TOSHIBA MQ04ABF100", "productRevision": "JU00",
                     "serialNumber": "../X/7", "busType": "sata", "removable": false},
      "sizeBytes": "67108864", "geometryBytesPerSector": 512, "seekPenalty": true,
      "ata": {"identify": {"model": "TOSHIBA MQ04ABF100", "serial": "../X/7", "firmware": "JU00",
                           "rotationRate": 5400},
              "smart": {"enabled": true, "selfTest": {"polls": 3}, "attributes": [
                {"id": 5, "flags": "0x0033", "current": 100, "worst": 100, "threshold": 50, "raw": 3},
                {"id": 9, "flags": "0x0032", "current": 99, "worst": 99, "threshold": 0, "raw": 1200},
                {"id": 194, "flags": "0x0022", "current": 100, "worst": 100, "threshold": 0, "raw": 33}]}},
      "layout": {"style": "gpt", "partitions": [{"offset": 1048576, "length": 65011712}]},
      "volumes": [{"name": "\\\\?\\Volume{7c00aa00-0000-0000-0000-100000000000}\\", "mountPaths": ROOT,
                   "label": "Scratch", "fileSystem": "ext4", "driveType": "fixed", "partition": 0}],
      "sectors": {"msPerMiB": 2, "slow": [{"first": 2048, "count": 8, "ms": 300}],
                  "unreadable": [{"first": 40000, "count": 2}]}
    })";
    // The replacement hits each occurrence of ROOT, so the text must not contain that word
    // anywhere else.
    drives << testsupport::simDrive(QByteArray(scratch).replace("ROOT", root).constData());
    // The SSD (drive 1) aborts self-test commands.
    for (platform::SimDriveSpec& drive : drives) {
        if (drive.driveNumber != 1)
            continue;
        // toObject() returns copies, so the changed objects have to be put back from the inside
        // out: smart into ata, then ata into the document. Other keys keep their values.
        QJsonObject ata = drive.document.value(QLatin1String("ata")).toObject();
        QJsonObject smart = ata.value(QLatin1String("smart")).toObject();
        smart.insert(QLatin1String("selfTest"), QJsonObject{{QLatin1String("refused"), true}});
        ata.insert(QLatin1String("smart"), smart);
        drive.document.insert(QLatin1String("ata"), ata);
    }
    return drives;
}

Environment::Environment(bool elevated)
{
    // The history database is opened once per process and stays open: its folder
    // must outlive every test.
    static QTemporaryDir history;
    qputenv("XDG_DATA_HOME", history.path().toLocal8Bit());
    auto ports = platform::createSystemPorts(QStringLiteral("sim"), store.dir.filePath(QStringLiteral("sim")));
    // Replaces the privilege port before installation, so the test decides whether the program
    // counts as elevated.
    ports.privileges = std::make_shared<platform::FixedPrivilegeCheck>(elevated);
    platform::installSystemPorts(ports);
    backend = std::make_shared<ProbedBackend>(drivesWithScratchDisk(volume.path()), clock);
    platform::installBackend(backend);

    WindowPorts windowPorts;
    windowPorts.makeHotKeys = [] { return std::unique_ptr<platform::GlobalHotKeys>(new NoHotKeys); };
    windowPorts.makeDeviceMonitor = [] { return std::make_unique<platform::DeviceChangeMonitor>(); };
    // Drops the callback, so delayed work requested through this port does not run.
    windowPorts.singleShot = [](int, QObject*, std::function<void()>) {};
    windowPorts.systemTrayAvailable = [this] { return trayAvailable; };
    // An unset time falls back to the real one. The lambdas read members of this object, so they
    // must not be called after it is gone.
    windowPorts.localNow = [this] { return now.isValid() ? now : QDateTime::currentDateTime(); };
    installWindowPorts(std::move(windowPorts));
    // The simulated drives raise alerts at every scan: none of their pop-ups, balloons or
    // e-mails among what the job tests count.
    storeSettings([](AppSettings& s) {
        s.checkUpdatesOnStartup = false;
        s.usbDrives = true;
        for (AlertMatrixEntry* row : testsupport::alertMatrixRows(s.alertMatrix))
            row->popup = row->tray = row->email = false;
    });
}

// Opens both gates first, so that a job thread still waiting in one can run on.
Environment::~Environment()
{
    clock->release();
    backend->releaseFreeSpace();
    resetWindowPorts();
}

// A scan that times out or an unlisted drive only logs a warning; the window is returned all the
// same. Selection has to follow the scan, as it searches the list of disks.
std::unique_ptr<Kestrova> Environment::makeWindow(int select)
{
    auto window = std::make_unique<Kestrova>();
    KestrovaTestAccess access(*window);
    if (!access.waitForScan())
        qWarning("the first scan did not end");
    if (select >= 0 && !access.selectDrive(select))
        qWarning("drive %d is not listed", select);
    // Start-up boxes and the first scan's "Monitoring ... drive(s)." balloon are not the test's.
    prompter.boxes.clear();
    prompter.trayMessages.clear();
    return window;
}

void Environment::storeSettings(const std::function<void(AppSettings&)>& change)
{
    AppSettings s = AppSettings::load();
    change(s);
    s.save();
}

} // namespace jobwindow

// The drive number, the position in the disk list and the widget row can all differ, so each is
// looked up from the one before. A disk without a row gives false.
bool KestrovaTestAccess::selectDrive(int driveNumber)
{
    for (int i = 0; i < w.disks.size(); ++i) {
        if (w.disks.at(i).index != driveNumber)
            continue;
        const int row = w.diskListRowOf(i);
        if (row < 0)
            return false;
        w.ui.diskListWidget->setCurrentRow(row);
        return true;
    }
    return false;
}

DiskInfo KestrovaTestAccess::disk(int driveNumber) const
{
    for (const DiskInfo& d : w.disks) {
        if (d.index == driveNumber)
            return d;
    }
    return DiskInfo();
}

// For an unlisted drive this is the key of a default DiskInfo, not an error.
QString KestrovaTestAccess::diskKey(int driveNumber) const
{
    return HistoryDatabase::diskKey(disk(driveNumber));
}

void KestrovaTestAccess::showVendorTab()
{
    const int index = w.ui.detailTabs->indexOf(w.vendorTab);
    w.ui.detailTabs->tabBar()->setTabVisible(index, true);
    w.ui.detailTabs->setCurrentIndex(index);
}

// Runs the event loop while waiting, so the GUI thread can still handle the scan's results.
// Returns at once if no scan is in progress, and false after 10 seconds.
bool KestrovaTestAccess::waitForScan()
{
    return QTest::qWaitFor([this] { return !w.scanInProgress && !w.scanJob.isActive(); }, 10000);
}
