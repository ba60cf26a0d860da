/*
 * Checks how readSmart() fills a DiskInfo, which requests it sends and in what order. Most tests
 * give a ScriptedStorage a lambda that answers each request, then inspect both the disk and the
 * request log the storage kept. An empty Reply stands for a failed request, so a script names just
 * the requests that should work. The last tests read simulated drives, whose state persists
 * between reads of one backend.
 */
#include "disk/smart/atasmart.h"
#include "disk/smartreader.h"
#include "platform/sim/simbackend.h"
#include "platform/errorcodes.h"
#include "platform/storage/controlcodes.h"
#include "smart/scripteddevice.h"
#include "smart/smartbuffers.h"
#include "support/simdrives.h"
#include "support/testregistry.h"

using namespace smarttest;
namespace control = platform::control;

namespace {

// The three roads to a SMART page, in the order in which readSmart() tries them.
constexpr quint32 Legacy = control::SmartRcvDriveData;
constexpr quint32 LegacyEx = control::SmartRcvDriveDataEx;
constexpr quint32 PassThrough = control::AtaPassThrough;

// The feature byte tells threshold reads (D1h) from data reads (D0h) under the same control code.
// It opens the task file, which starts at byte 40 of a pass-through request and at byte 4 of a
// legacy one. The failure prediction and property requests carry no task file, so they return 0
// before the input is indexed.
quint8 featureOf(const Request& r)
{
    if (r.code == PassThrough)
        return quint8(r.input.at(40));
    return r.code == control::StoragePredictFailure || r.code == control::StorageQueryProperty ? 0 : quint8(r.input.at(4));
}

// "code:feature" per request, for comparing request sequences.
QStringList trace(const QList<Request>& log)
{
    QStringList out;
    for (const Request& r : log)
        out << QStringLiteral("%1:%2").arg(r.code, 0, 16).arg(featureOf(r), 0, 16);
    return out;
}

// Must format exactly as trace() does, in hex without padding, or no expected sequence would
// match.
QString step(quint32 code, quint8 feature) { return QStringLiteral("%1:%2").arg(code, 0, 16).arg(feature, 0, 16); }

// The page follows a 16-byte header, which with 512 bytes of data makes the 528 bytes the legacy
// request asks for. A nonzero driver error in byte 4 spoils the reply even though the request
// itself succeeded.
Reply legacyReply(const QByteArray& page, quint8 driverError = 0)
{
    QByteArray out(16, '\0');
    out[4] = char(driverError);
    return {true, out + page};
}

// Echoes the 48-byte request header and puts the data right behind it, at the data offset of 48
// that the request names.
Reply passThroughReply(const Request& r, const QByteArray& data)
{
    return {true, r.input.left(48) + data};
}

// Sets just the index and the bus type, so whatever else a test finds in the disk came from the
// read.
DiskInfo sataDisk()
{
    DiskInfo disk;
    disk.index = 0;
    disk.busType = BusSata;
    return disk;
}

} // namespace

// Each test builds its own storage or backend, so no log or drive state passes between tests.
class SmartReaderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each road is tried in order; the pass-through request is the 560-byte
    // buffer with the SMART task file, and its page is used.
    void roadsInOrder()
    {
        ScriptedStorage storage;
        const QByteArray data = dataPage(healthyRows());
        storage.script = [&](const Request& r) -> Reply {
            // Byte 46 is the command register. IDENTIFY DEVICE uses the same control code with ECh
            // there, falls through to the empty reply and so fails in this test.
            if (r.code == PassThrough && quint8(r.input.at(46)) == 0xB0)
                return passThroughReply(r, featureOf(r) == 0xD1 ? thresholdPage(healthyRows()) : data);
            if (r.code == Legacy)
                return legacyReply(data, 1); // driver error: does not count
            return {};
        };
        DiskInfo disk = sataDisk();
        readSmart(storage, disk);
        // Thresholds are read before data, and the road that worked for them is not remembered:
        // the data read starts again at the legacy request.
        const QStringList expected = {
            step(control::StoragePredictFailure, 0), step(control::StorageQueryProperty, 0),
            step(PassThrough, 0), // IDENTIFY DEVICE (features 0)
            step(Legacy, 0xD1), step(LegacyEx, 0xD1), step(PassThrough, 0xD1),
            step(Legacy, 0xD0), step(LegacyEx, 0xD0), step(PassThrough, 0xD0),
        };
        QCOMPARE(trace(*storage.log), expected); // a known temperature is not asked for again
        QVERIFY(disk.smartSupported && disk.smartEnabled);
        QCOMPARE(disk.attributes.size(), 3);
        QCOMPARE(disk.attributes.first().threshold, 6);
        QCOMPARE(disk.temperatureC, 36);

        // Entry 8 is the last request, the pass-through data read. Its 560 bytes are the 48-byte
        // header plus one 512-byte page.
        const Request& smart = storage.log->at(8);
        QCOMPARE(smart.input.size(), 560);
        QCOMPARE(smart.outputSize, 560);
        // Numbers are little-endian: header length 0x30 = 48, transfer length 0x200 = 512, timeout
        // 0x0f = 15 seconds against 10 for IDENTIFY, and data offset 48. The last eight bytes are
        // the task file, with feature D0h first and command B0h at byte 46.
        QCOMPARE(smart.input.left(48).toHex(),
                 QByteArray("30000300" "00000000" "00020000" "0f000000" "0000000000000000" "3000000000000000"
                            "0000000000000000" "d001014fc2a0b000"));
        const Request& identify = storage.log->at(2);
        QCOMPARE(identify.input.mid(8, 8).toHex(), QByteArray("000200000a000000")); // 512 bytes, 10 s
        QCOMPARE(identify.input.mid(40, 8).toHex(), QByteArray("0001000000e0ec00"));
        // The 33 input bytes are the buffer size of 512, the eight task file registers and 21 zero
        // bytes.
        const Request& legacy = storage.log->at(3);
        QCOMPARE(legacy.input.toHex(), QByteArray("00020000" "d101014fc2a0b000" "00" + QByteArray(40, '0')));
        QCOMPARE(legacy.outputSize, 528);
    }

    // The first data read fails on every road; SMART ENABLE is sent through
    // the legacy send request without output and the page is read again.
    void enableAndRetry_data()
    {
        // Counts the data reads on the legacy road that fail before one is answered; 99 is more
        // than readSmart() makes, so no read works.
        QTest::addColumn<int>("failingReads");
        QTest::addColumn<bool>("enableWorks");
        QTest::addColumn<bool>("sendsEnable");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("rows");
        // One failure is cured by a plain second read, so SMART ENABLE goes out only after two
        // rounds have failed. The row after this one needs the third read.
        QTest::newRow("second read works") << 1 << true << false << true << true << 3;
        QTest::newRow("enable, then reads work") << 2 << true << true << true << true << 3;
        // An accepted enable command alone proves SMART support, but without a page the drive does
        // not count as enabled.
        QTest::newRow("enable works, drive stays silent") << 99 << true << true << true << false << 0;
        QTest::newRow("enable refused") << 99 << false << true << false << false << 0;
    }
    void enableAndRetry()
    {
        QFETCH(int, failingReads);
        QFETCH(bool, enableWorks);
        QFETCH(bool, sendsEnable);
        QFETCH(bool, supported);
        QFETCH(bool, enabled);
        QFETCH(int, rows);
        ScriptedStorage storage;
        int dataReads = 0;
        // Other roads and the threshold reads get empty replies. The counter therefore rises once
        // per round of data reads: with failingReads at 2, rounds one and two fail and the third
        // returns the page.
        storage.script = [&](const Request& r) -> Reply {
            if (r.code == control::SmartSendDriveCommand)
                return {enableWorks, {}};
            if (r.code == Legacy && featureOf(r) == 0xD0)
                return ++dataReads > failingReads ? legacyReply(dataPage(healthyRows())) : Reply{};
            return {};
        };
        DiskInfo disk = sataDisk();
        readSmart(storage, disk);
        QCOMPARE(disk.smartSupported, supported);
        QCOMPARE(disk.smartEnabled, enabled);
        QCOMPARE(disk.attributes.size(), rows);
        // Searches by control code, because the position of the enable request depends on how many
        // reads came before it.
        const auto enable = std::find_if(storage.log->cbegin(), storage.log->cend(),
                                         [](const Request& r) { return r.code == control::SmartSendDriveCommand; });
        QCOMPARE(enable != storage.log->cend(), sendsEnable);
        // Without an enable request the iterator is the end of the log and must not be
        // dereferenced.
        if (sendsEnable) {
            QCOMPARE(enable->input.toHex(), QByteArray("00020000" "d801014fc2a0b000" "00" + QByteArray(40, '0')));
            QCOMPARE(enable->outputSize, 0);
        }
    }

    // No road gives a page: the vendor bytes of the failure prediction do.
    void predictFailurePageAsLastResort()
    {
        ScriptedStorage storage;
        // The first row has raw value 2 and threshold 10, which return below as two reallocated
        // sectors and the first attribute's threshold. The row with id 194 supplies the 33 °C.
        const QList<Row> rows = {{5, 0x33, 100, 100, 2, 10}, {9, 0x32, 99, 99, 12}, {194, 0x22, 33, 40, 33}};
        storage.script = [&](const Request& r) -> Reply {
            if (r.code == control::StoragePredictFailure) {
                // The reply starts with a 4-byte flag, nonzero for a predicted failure, and the
                // vendor bytes follow it in the layout of a data page.
                QByteArray out(4, '\0');
                out[0] = 1;
                return {true, out + dataPage(rows)};
            }
            // Thresholds still arrive by the legacy road, which shows that they are merged with a
            // page from another source.
            if (r.code == Legacy && featureOf(r) == 0xD1)
                return legacyReply(thresholdPage(rows));
            return {};
        };
        DiskInfo disk = sataDisk();
        readSmart(storage, disk);
        QVERIFY(disk.predictFailure);
        QVERIFY(disk.smartSupported && disk.smartEnabled);
        QCOMPARE(disk.attributes.size(), 3);
        QCOMPARE(disk.attributes.first().threshold, 10);
        QCOMPARE(disk.reallocatedSectors, quint64(2));
        QCOMPARE(disk.temperatureC, 33);
    }

    void opensReadWriteThenReadOnly()
    {
        ScriptedStorage storage;
        storage.script = [](const Request&) { return Reply{}; };
        storage.refuse = {platform::DriveAccess::ReadWrite};
        DiskInfo disk = sataDisk();
        // Leftovers of an earlier read: once the drive opens, they must be cleared even if no
        // request is answered.
        disk.attributes.append(SmartAttribute{});
        disk.smartSupported = true;
        readSmart(storage, disk);
        // The list of opens includes refused attempts, so both the read-write try and the
        // read-only fallback show up.
        QCOMPARE(storage.opened, (QList<platform::DriveAccess>{platform::DriveAccess::ReadWrite, platform::DriveAccess::ReadOnly}));
        QVERIFY(!storage.log->isEmpty());
        QVERIFY(disk.attributes.isEmpty());
        QVERIFY(!disk.smartSupported);

        // Now neither mode opens. No request may be sent, and the temperature already known must
        // survive.
        storage.refuse << platform::DriveAccess::ReadOnly;
        storage.log->clear();
        disk.temperatureC = 40;
        readSmart(storage, disk);
        QVERIFY(storage.log->isEmpty());
        QCOMPARE(disk.temperatureC, 40);
    }

    // What the read leaves for hasHealthData and the scorer's summary.
    void healthReadOutcome_data()
    {
        QTest::addColumn<quint32>("requestError");   // 0: the failure prediction answers
        QTest::addColumn<quint32>("openError");      // 0: the drive opens
        QTest::addColumn<bool>("predictionRead");
        QTest::addColumn<bool>("denied");
        const quint32 denied = platform::error::AccessDenied, other = platform::error::InvalidFunction;
        // Denied rights count whether they stop the requests or the opening. In the last row the
        // request error is not reached, because the drive does not open.
        QTest::newRow("only the failure prediction answers") << 0u << 0u << true << false;
        QTest::newRow("nothing answers") << other << 0u << false << false;
        QTest::newRow("requests refused for lack of rights") << denied << 0u << false << true;
        QTest::newRow("drive refused for lack of rights") << other << denied << false << true;
    }
    void healthReadOutcome()
    {
        QFETCH(quint32, requestError);
        QFETCH(quint32, openError);
        ScriptedStorage storage;
        storage.script = [requestError](const Request& r) {
            // 516 bytes are the 4-byte flag plus 512 vendor bytes. All zero, they predict no
            // failure and provide no usable SMART page, so smartSupported stays false.
            if (requestError == 0 && r.code == control::StoragePredictFailure)
                return Reply{true, QByteArray(516, '\0')};
            return Reply{false, {}, requestError ? requestError : quint32(platform::error::InvalidFunction)};
        };
        if (openError != 0) {
            // Both modes are refused, otherwise the read-only fallback would open the drive.
            storage.refuse = {platform::DriveAccess::ReadWrite, platform::DriveAccess::ReadOnly};
            storage.refuseError = openError;
        }
        DiskInfo disk = sataDisk();
        disk.healthReadDenied = true; // left from an earlier read
        readSmart(storage, disk);
        QTEST(disk.predictFailureRead, "predictionRead");
        QTEST(disk.healthReadDenied, "denied");
        QVERIFY(!disk.smartSupported);
        // An answered failure prediction is enough for health data, even with no attributes.
        QCOMPARE(hasHealthData(disk), disk.predictFailureRead);
    }

    // The NVMe road asks identify and health log through the protocol-specific
    // property, byte for byte, and ignores a log shorter than 256 bytes.
    void nvmeQueries()
    {
        ScriptedStorage storage;
        storage.script = [](const Request& r) -> Reply {
            // Protocol queries are 48 bytes long and the temperature query 12, so the size
            // separates two requests that share a control code.
            if (r.code != control::StorageQueryProperty || r.input.size() != 48)
                return {};
            // The reply repeats the 40 bytes of protocol data behind an 8-byte header, so the
            // payload starts at byte 48.
            QByteArray out(r.outputSize, '\0');
            out.replace(8, 40, r.input.mid(8));
            const bool identify = r.input.at(12) == 1;
            // Byte 28 holds the payload length. The health log claims 255 bytes, one short of the
            // minimum.
            bytes::put32(out, 28, identify ? 4096 : 255);
            // Identify data begins with the vendor ID. The log holds its temperature from its
            // second byte, hence offset 49; 318 K would appear as 45 °C if the short log were
            // used, so the -1 checked below proves that it was ignored.
            if (identify)
                bytes::put16(out, 48, 0x144D);
            else
                bytes::put16(out, 49, 318);
            return {true, out};
        };
        DiskInfo disk;
        disk.index = 0;
        disk.busType = BusNvme;
        readSmart(storage, disk);
        const QList<Request>& log = *storage.log;
        // The temperature is asked for a second time because neither the first query nor the log
        // supplied one.
        QCOMPARE(log.size(), 5); // predict failure, temperature, identify, health log, temperature
        // The payload offset 0x28 = 40 counts from the protocol data at byte 8, which gives byte
        // 48. The output sizes follow: 48 + 4096 = 4144 for identify and 48 + 512 = 560 for the
        // log.
        QCOMPARE(log[2].input.toHex(), QByteArray("32000000" "00000000" "03000000" "01000000" "01000000" "00000000"
                                                  "28000000" "00100000" + QByteArray(32, '0')));
        QCOMPARE(log[2].outputSize, 4144);
        QCOMPARE(log[3].input.toHex(), QByteArray("32000000" "00000000" "03000000" "02000000" "02000000" "ffffffff"
                                                  "28000000" "00020000" + QByteArray(32, '0')));
        QCOMPARE(log[3].outputSize, 560);
        QCOMPARE(log[1].input.toHex(), QByteArray("34000000" "00000000" "00000000"));
        QCOMPARE(log[1].outputSize, 512);
        QCOMPARE(disk.controllerVendor, QStringLiteral("Samsung"));
        QVERIFY(!disk.smartSupported);
        QVERIFY(disk.attributes.isEmpty());
        QCOMPARE(disk.temperatureC, -1);
    }

    // A drive with SMART switched off answers again after SMART ENABLE.
    void simulatedDriveWithSmartOff()
    {
        auto backend = testsupport::simBackend({testsupport::simDrive(R"({"driveNumber":0,
            "descriptor":{"productId":"X","busType":"sata"},
            "ata":{"smart":{"enabled":false,"attributes":[
              {"id":1,"flags":15,"current":100,"worst":100,"threshold":6,"raw":0},
              {"id":9,"flags":50,"current":99,"worst":99,"raw":10},
              {"id":194,"flags":34,"current":31,"worst":40,"raw":31}]}}})")});
        DiskInfo disk = sataDisk();
        readSmart(backend->storage(), disk);
        QVERIFY(disk.smartSupported && disk.smartEnabled);
        QCOMPARE(disk.attributes.size(), 3);
        QCOMPARE(disk.attributes.first().threshold, 0); // thresholds were read while SMART was off
        // The backend keeps SMART switched on after the first read, so the threshold read now
        // succeeds and brings the 6.
        DiskInfo again = sataDisk();
        readSmart(backend->storage(), again);
        QCOMPARE(again.attributes.first().threshold, 6);
    }

    void simulatedDrives()
    {
        QString error;
        auto backend = platform::SimBackend::fromFolder(testsupport::driveFixtureDir(), &error);
        QVERIFY2(backend, qPrintable(error));
        // Starts a hard disk with a speed of -1 and other media with 0, so the 5425 rpm below must
        // come from the read.
        const auto read = [&](int index, int bus, int media = MediaUnknown) {
            DiskInfo disk;
            disk.index = index;
            disk.busType = bus;
            disk.mediaType = media;
            disk.rotationRpm = media == MediaHdd ? -1 : 0;
            readSmart(backend->storage(), disk);
            return disk;
        };

        const DiskInfo seagate = read(0, BusSata, MediaHdd);
        QVERIFY(seagate.smartSupported && seagate.smartEnabled && !seagate.predictFailure);
        QCOMPARE(seagate.attributes.size(), 25);
        QCOMPARE(seagate.rotationRpm, 5425);
        QCOMPARE(seagate.transferMode, QStringLiteral("SATA 3.0 @ 6.0 Gb/s"));
        QCOMPARE(seagate.temperatureC, 35);
        QCOMPARE(seagate.powerOnHours, 19512);
        QCOMPARE(seagate.powerCycles, 1398);
        // Sectors of 512 bytes, about 20.6 TB in total.
        QCOMPARE(seagate.bytesWritten, 40234567891ULL * 512);
        for (const SmartAttribute& a : seagate.attributes)
            QVERIFY2(a.status == QLatin1String("OK"), qPrintable(a.name));

        const DiskInfo ssd = read(1, BusSata); // legacy requests refused: the pass-through road
        // The media type went in as unknown, so the read itself must recognise the SSD.
        QCOMPARE(ssd.mediaType, int(MediaSsd));
        QCOMPARE(ssd.rotationRpm, 0);
        QCOMPARE(ssd.lifeRemainingPercent, 78);
        QCOMPARE(ssd.temperatureC, 38);
        QCOMPARE(ssd.attributes.size(), 19);

        const DiskInfo failing = read(4, BusSata, MediaHdd);
        QVERIFY(failing.predictFailure);
        QCOMPARE(failing.reallocatedSectors, quint64(248));
        QCOMPARE(failing.pendingSectors, quint64(37));
        QCOMPARE(failing.uncorrectableSectors, quint64(12));
        QCOMPARE(failing.cacheSizeSectors, 8192u);
        QCOMPARE(failing.transferMode, QStringLiteral("SATA 2.0 @ 3.0 Gb/s"));
        QCOMPARE(failing.attributes.first().status, QStringLiteral("Critical"));

        const DiskInfo samsung = read(2, BusNvme, MediaSsd);
        QCOMPARE(samsung.controllerVendor, QStringLiteral("Samsung (OUI 00-25-38)"));
        QCOMPARE(samsung.transferMode, QStringLiteral("NVMe (PCIe)"));
        QCOMPARE(samsung.temperatureC, 38);
        QCOMPARE(samsung.temperatureThresholdC, 82);
        QCOMPARE(samsung.temperatureSensorsC, (QList<int>{38, 48}));
        QCOMPARE(samsung.lifeRemainingPercent, 98);
        // NVMe counts data in units of 1000 sectors of 512 bytes, hence the factor 512000; this is
        // about 14.4 TB.
        QCOMPARE(samsung.bytesRead, 28123456ULL * 512000);
        QCOMPARE(samsung.attributes.size(), 16);

        const DiskInfo worn = read(3, BusNvme, MediaSsd);
        QVERIFY(worn.predictFailure);
        // The value 5 sets bits 0 and 2 of the warning byte, and the drive counts as failing.
        QCOMPARE(worn.criticalWarning, 5);
        QCOMPARE(worn.percentageUsed, 112);
        // Remaining life is 100 minus the percentage used and stops at 0: 112 percent used would
        // otherwise give -12.
        QCOMPARE(worn.lifeRemainingPercent, 0);
        QCOMPARE(worn.availableSparePercent, 9);
        QCOMPARE(worn.controllerVendor, QStringLiteral("Intel (OUI 5C-D2-E4)"));
        QCOMPARE(worn.temperatureSensorsC, QList<int>{50});

        // A temperature can be known without SMART support or a single attribute.
        const DiskInfo usb = read(5, BusUsb);
        QVERIFY(!usb.smartSupported);
        QVERIFY(usb.attributes.isEmpty());
        QCOMPARE(usb.temperatureC, 36);
    }
};

KESTROVA_TEST_CLASS(SmartReaderTest)
#include "test_smartreader.moc"
