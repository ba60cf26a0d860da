/*
 * Tests the disk scan from start to finish: the order of its progress and result signals, the
 * values filled in for the fixture drives, and the fallback that takes temperatures from storage
 * management. A test that scans installs a simulated backend first, then attaches a ScanRecorder
 * or a spy, and only then starts the worker, because the worker is given no backend directly and
 * signals sent earlier would be lost. The backend is shared by the whole process, so cleanup
 * removes it after each test. The fallback is also called directly, with FakeWmi or a backend as
 * its source.
 */
#include "disk/diskscanworker.h"
#include "disk/displaynames.h"
#include "disk/wmitemperature.h"
#include "platform/backend.h"
#include "support/simdrives.h"
#include "support/testregistry.h"

#include <QSignalSpy>

using testsupport::simBackend;
using testsupport::simDrive;

namespace {

// Records every signal of one scan in emission order.
struct ScanRecorder {
    // All three signals write into one list, so a test can check their order relative to each
    // other and that nothing else was sent.
    QStringList events;
    QList<DiskInfo> disks;
    // The connections capture this and have no receiver object, so the recorder has to be alive
    // whenever the worker emits, and its slots run in the emitting thread.
    void attach(DiskScanWorker& worker)
    {
        QObject::connect(&worker, &DiskScanWorker::scanProgress, [this](const QString& m) { events << "progress:" + m; });
        QObject::connect(&worker, &DiskScanWorker::scanFailed, [this](const QString& m) { events << "failed:" + m; });
        QObject::connect(&worker, &DiskScanWorker::scanFinished, [this](const QList<DiskInfo>& d) {
            events << QStringLiteral("finished:%1").arg(d.size());
            disks = d;
        });
    }
};

// A small fake of the storage-management query service with typed values.
class FakeWmi : public platform::WmiQuery {
public:
    QList<QVariantMap> counters, physicalDisks;
    // The answer depends only on whether the query text names the reliability counter class; every
    // other query gets the physical disks. The result is never empty as an optional, so this fake
    // cannot stand for a service that is unavailable.
    std::optional<QList<QVariantMap>> query(const QString&, const QString& wql) override
    {
        return wql.contains(QLatin1String("MSFT_StorageReliabilityCounter")) ? counters : physicalDisks;
    }
};

// Sets just what the temperature fallback needs: index and serial to match a row, and the
// temperature that decides whether a row is wanted.
DiskInfo diskWith(int index, const QString& serial, int temperature)
{
    DiskInfo d;
    d.index = index;
    d.serial = serial;
    d.temperatureC = temperature;
    return d;
}

} // namespace

class DiskScanTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each test function, also after a failed one, so no test sees the
    // drives of the one before.
    void cleanup() { platform::installBackend(nullptr); }

    void scanOfTheSimulatedDrives()
    {
        QString error;
        auto backend = platform::SimBackend::fromFolder(testsupport::driveFixtureDir(), &error);
        QVERIFY2(backend, qPrintable(error));
        platform::installBackend(backend);
        DiskScanWorker worker;
        ScanRecorder recorder;
        recorder.attach(worker);
        // Called directly, the scan runs in this thread and is complete on return, so the events
        // can be checked without an event loop.
        worker.startScan();

        QCOMPARE(recorder.events.first(), QStringLiteral("progress:Enumerating physical drives..."));
        QCOMPARE(recorder.events.at(1), QStringLiteral("progress:Reading SMART data for ST4000DM004-2CV104 (1/6)..."));
        QCOMPARE(recorder.events.at(6), QStringLiteral("progress:Reading SMART data for Elements 25A3 (6/6)..."));
        QCOMPARE(recorder.events.last(), QStringLiteral("finished:6"));
        // One event for the enumeration, one for each of the six disks and one for the end make 8.
        QCOMPARE(recorder.events.size(), 8);

        struct Expected { const char* model; const char* serial; int bus; int media; int rpm; quint64 size; quint32 physical;
                          int temperature; int score; int level; const char* summary; };
        // The rows stand in drive number order. Drive 2 shows how the findings combine: a
        // remaining life of 98 caps the score at 98, then 37 unsafe shutdowns cost 37 / 3 = 12,
        // limited to 8, which leaves 90. Drive 4 loses 40 + 30 + 30 + 40 = 140 points and stops at
        // 0.
        const Expected expected[] = {
            {"ST4000DM004-2CV104", "ZFN0K3RT", BusSata, MediaHdd, 5425, 4000787030016ULL, 4096, 35, 100, HealthExcellent,
             "No critical SMART indicators detected."},
            {"CT500MX500SSD1", "2134E5A1B2C3", BusSata, MediaSsd, 0, 500107862016ULL, 4096, 38, 78, HealthGood,
             "Health capped by SSD wear level (SMART): 78%"},
            {"Samsung SSD 980 PRO 1TB", "S5GXNF0R123456A", BusNvme, MediaSsd, 0, 1000204886016ULL, 512, 38, 90, HealthExcellent,
             "Health capped by SSD wear level (SMART): 98%; Unsafe shutdowns: 37"},
            {"INTEL SSDPEKNW512G8", "BTNH9123456Z512A", BusNvme, MediaSsd, 0, 512110190592ULL, 512, 50, 0, HealthCritical,
             "The drive's SMART status predicts imminent failure; SSD life remaining: 0%; NVMe critical warning flags: 0x5; "
             "NVMe wear level high: 112% used; Media & data integrity errors: 12; Unsafe shutdowns: 143; "
             "High controller busy time"},
            {"WDC WD20EZRZ-00Z5HB0", "WD-WCC4M1ABCDEF", BusSata, MediaHdd, 5400, 2000398934016ULL, 512, 42, 0, HealthCritical,
             "The drive's SMART status predicts imminent failure; Reallocated sectors: 248; Pending sectors: 37; Uncorrectable sectors: 12"},
            // Behind a bridge without pass-through: nothing measured, so no score.
            {"Elements 25A3", "57584B314138393032", BusUsb, MediaUnknown, 0, 2000365289472ULL, 4096, 36, -1, HealthUnknown,
             "No health data could be read from this disk (no SMART data, NVMe health log or failure prediction)."},
        };
        QCOMPARE(recorder.disks.size(), 6);
        for (int i = 0; i < 6; ++i) {
            const DiskInfo& d = recorder.disks[i];
            QCOMPARE(d.index, i);
            QCOMPARE(d.model, QString::fromLatin1(expected[i].model));
            QCOMPARE(d.serial, QString::fromLatin1(expected[i].serial));
            QCOMPARE(d.busType, expected[i].bus);
            QCOMPARE(d.mediaType, expected[i].media);
            QCOMPARE(d.rotationRpm, expected[i].rpm);
            QCOMPARE(d.sizeBytes, expected[i].size);
            QCOMPARE(d.physicalSectorSize, expected[i].physical);
            // The drives report their own temperatures, so the storage-management
            // values of drives 2 (41) and 5 (33) are not taken.
            QCOMPARE(d.temperatureC, expected[i].temperature);
            QCOMPARE(d.healthScore, expected[i].score);
            QCOMPARE(d.healthLevel, expected[i].level);
            QCOMPARE(d.healthSummary, QString::fromUtf8(expected[i].summary));
        }
        // This disk has a temperature of 36 and still no score, because a temperature alone does
        // not count as health data.
        QCOMPARE(recorder.disks[5].smartSupported, false);
        QVERIFY(recorder.disks[5].attributes.isEmpty());
    }

    void noDrivesFailsWithTheAdministratorHint()
    {
        platform::installBackend(simBackend({}));
        DiskScanWorker worker;
        ScanRecorder recorder;
        recorder.attach(worker);
        worker.startScan();
        // Comparing the whole list also proves that a failed scan sends no finished signal, not
        // even one with zero disks.
        QCOMPARE(recorder.events, (QStringList{"progress:Enumerating physical drives...",
                                               "failed:No physical drives detected. Run as root."}));
    }

    void progressNamesTheDevicePathWhenTheModelIsEmpty()
    {
        platform::installBackend(simBackend({
            simDrive(R"({"driveNumber":0,"descriptor":{"productId":"A"}})"),
            simDrive(R"({"driveNumber":1,"descriptor":{"productId":"B"}})"),
            simDrive(R"({"driveNumber":7,"sizeBytes":4096})"),
            simDrive(R"({"driveNumber":9,"descriptor":{"productId":"D"}})"),
        }));
        DiskScanWorker worker;
        ScanRecorder recorder;
        recorder.attach(worker);
        worker.startScan();
        // Event 0 is the enumeration and events 1 and 2 are drives 0 and 1, so event 3 belongs to
        // drive 7. The counter shows the position in the list, 3 of 4, not the drive number. This
        // drive gives only a size, which is why its path stands in for the model.
        QCOMPARE(recorder.events.at(3), QStringLiteral("progress:Reading SMART data for \\\\.\\PhysicalDrive7 (3/4)..."));
    }

    void scanSignalsCrossThreads()
    {
        platform::installBackend(platform::SimBackend::fromFolder(testsupport::driveFixtureDir()));
        QThread thread;
        // The worker has no parent, since an object with a parent cannot be moved to another
        // thread.
        auto* worker = new DiskScanWorker;
        worker->moveToThread(&thread);
        // The spy must exist before the thread starts, or a fast scan could finish unseen.
        QSignalSpy finished(worker, &DiskScanWorker::scanFinished);
        connect(&thread, &QThread::started, worker, &DiskScanWorker::startScan);
        // The deletion is tied to the end of the thread, so the worker must not be used after quit
        // is called below.
        connect(&thread, &QThread::finished, worker, &QObject::deleteLater);
        thread.start();
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().value<QList<DiskInfo>>().size(), 6);
        thread.quit();
        // The thread object lives on the stack, and destroying a QThread that is still running
        // aborts the program, so the test waits for it to end.
        QVERIFY(thread.wait(3000));
    }

    // A temperature that only the storage-management fallback supplies comes after
    // scoring: 70 C from there neither costs points nor adds a finding in that scan.
    void scoreComesBeforeTheTemperatureFallback()
    {
        // A health log without a temperature; only the storage management knows one.
        platform::installBackend(simBackend({simDrive(R"({"driveNumber":0,"descriptor":{"productId":"Cool","busType":"nvme"},
                                                           "sizeBytes":4096,"nvme":{"health":{}},"wmi":{"temperature":70}})")}));
        DiskScanWorker worker;
        ScanRecorder recorder;
        recorder.attach(worker);
        worker.startScan();
        QCOMPARE(recorder.disks.size(), 1);
        const DiskInfo& disk = recorder.disks.first();
        QCOMPARE(disk.temperatureC, 70);
        // Had the scorer seen the 70 C, it would have taken 15 points and reported a high
        // temperature; 70 together with a score of 100 proves the order.
        QCOMPARE(disk.healthScore, 100);
        QCOMPARE(disk.healthSummary, QStringLiteral("No critical SMART indicators detected."));
    }

    void wmiFallbackOnlyForInvalidTemperatures()
    {
        FakeWmi wmi;
        // Integers of several widths are accepted as readings, while text is not. The device id
        // may be text or a number, and the row with id "x" matches no disk.
        wmi.counters = {
            {{"DeviceId", "0"}, {"Temperature", QVariant::fromValue<quint16>(45)}},
            {{"DeviceId", "1"}, {"Temperature", QVariant::fromValue<qint32>(38)}},
            {{"DeviceId", "2"}, {"Temperature", QVariant::fromValue<quint16>(0)}},
            {{"DeviceId", "3"}, {"Temperature", QVariant::fromValue<quint32>(121)}},
            {{"DeviceId", "4"}, {"Temperature", QStringLiteral("44")}},     // text is no reading
            {{"DeviceId", 5}, {"Temperature", QVariant::fromValue<qint16>(36)}},
            {{"DeviceId", "x"}, {"Temperature", QVariant::fromValue<quint16>(50)}},
        };
        // Links device 5 to a serial. No disk in the list has index 5, so its counter can reach
        // only the disk whose serial is equal once blanks are removed and letters made upper case:
        // " ab 12 cd " becomes AB12CD.
        wmi.physicalDisks = {{{"DeviceId", "5"}, {"SerialNumber", " ab 12 cd "}}};
        // Only the disk at 40 starts with a usable reading. The last one starts at 130, which
        // counts as invalid and is replaced by 36.
        QList<DiskInfo> disks = {diskWith(0, "S0", 40), diskWith(1, "S1", -1), diskWith(2, "S2", -1),
                                 diskWith(3, "S3", 0),  diskWith(4, "S4", -1), diskWith(8, "AB12CD", 130)};
        fillWmiTemperatures(wmi, disks);
        QCOMPARE(disks[0].temperatureC, 40); // SMART value wins over 45
        QCOMPARE(disks[1].temperatureC, 38);
        QCOMPARE(disks[2].temperatureC, -1); // 0 ignored
        QCOMPARE(disks[3].temperatureC, 0);  // 121 ignored
        QCOMPARE(disks[4].temperatureC, -1);
        QCOMPARE(disks[5].temperatureC, 36); // by normalised serial
    }

    void wmiUnavailableChangesNothing()
    {
        // The drive carries a reading of 50, yet with false as the second argument none of it may
        // reach the disk.
        auto backend = simBackend({simDrive(R"({"driveNumber":0,"wmi":{"temperature":50}})")}, false);
        QList<DiskInfo> disks = {diskWith(0, "S", -1)};
        fillWmiTemperatures(backend->wmi(), disks);
        QCOMPARE(disks[0].temperatureC, -1);
        // Inner blanks go as well as outer ones, and the hyphen stays.
        QCOMPARE(normalizeWmiSerial(QStringLiteral("  wd-wcc 4m1 ")), QStringLiteral("WD-WCC4M1"));
    }
};

KESTROVA_TEST_CLASS(DiskScanTest)
#include "test_diskscan.moc"
