/*
 * Feeds hand-built byte buffers to the NVMe health log and identify parsers and checks the
 * DiskInfo fields and attribute rows that come out. A test writes values at byte offsets into a
 * zero-filled log, has it parsed into a fresh DiskInfo, then compares fields directly and
 * attribute rows by id. The warning temperature goes the other way: it has to be in the DiskInfo
 * before the health log is parsed, because one row is built from it. The test class has no fields,
 * so the tests share no state and can run in any order.
 */
#include "disk/smart/nvmehealth.h"
#include "platform/bytes.h"
#include "support/testregistry.h"

namespace {

struct HealthLog {
    // Zero-filled, so a test sets only the values it checks and everything else decodes as zero.
    QByteArray bytes = QByteArray(512, '\0');
    // In the call, the name before :: finds the namespace, while the argument is the member of the
    // same name. Returning *this lets the writes be chained.
    HealthLog& put8(int at, quint8 v) { bytes::put8(bytes, at, v); return *this; }
    HealthLog& put16(int at, quint16 v) { bytes::put16(bytes, at, v); return *this; }
    HealthLog& put64(int at, quint64 v) { bytes::put64(bytes, at, v); return *this; }
};

// The pointer aims into disk.attributes, so it is valid only while that disk lives. Calling this
// on a temporary works as long as the result is used within the same full expression.
const SmartAttribute* row(const DiskInfo& disk, int id)
{
    for (const SmartAttribute& a : disk.attributes)
        if (a.id == id)
            return &a;
    return nullptr;
}

// The length is passed apart from the buffer, which stays at 512 bytes, so a test can claim a
// shorter log. A threshold of -1 stands for none and leaves out row 9014.
DiskInfo parse(const HealthLog& log, int length = 512, int threshold = -1)
{
    DiskInfo disk;
    disk.temperatureThresholdC = threshold;
    parseNvmeHealthLog(log.bytes, length, disk);
    return disk;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the slot of the same name without the suffix. Renaming one of a pair means renaming the
// other.
class NvmeHealthTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fullLogDecodes()
    {
        HealthLog log;
        // The temperature is stored in kelvin and read as whole degrees Celsius by subtracting
        // 273: 318 gives 45.
        log.put8(0, 0x05).put16(1, 318).put8(3, 9).put8(5, 7);
        log.put64(32, 1000).put64(40, 0xFFFF);           // 128-bit counter: the high half is ignored
        log.put64(48, 2000).put64(64, 11).put64(80, 22).put64(96, 33);
        log.put64(112, 44).put64(128, 0x1'0000'0010).put64(136, 1); // hours beyond 32 bits
        log.put64(144, 5).put64(160, 6).put64(176, 7);
        // All eight sensors, each one different: 0 and 500 K are no readings.
        log.put16(200, 310).put16(202, 0).put16(204, 500).put16(206, 333);
        log.put16(208, 327).put16(210, 328).put16(212, 274).put16(214, 393);
        const DiskInfo disk = parse(log, 512, 70);

        QVERIFY(disk.smartSupported && disk.smartEnabled);
        QCOMPARE(disk.criticalWarning, 5);
        QCOMPARE(disk.temperatureC, 45);
        QCOMPARE(disk.availableSparePercent, 9);
        QCOMPARE(disk.percentageUsed, 7);
        QCOMPARE(disk.lifeRemainingPercent, 93);
        // One data unit counts as 512000 bytes, so 1000 units are 512,000,000 bytes.
        QCOMPARE(disk.bytesRead, quint64(1000) * 512000);
        QCOMPARE(disk.bytesWritten, quint64(2000) * 512000);
        QCOMPARE(disk.hostReadCommands, quint64(11));
        QCOMPARE(disk.hostWriteCommands, quint64(22));
        QCOMPARE(disk.controllerBusyMinutes, quint64(33));
        QCOMPARE(disk.powerCycles, 44);
        QCOMPARE(disk.powerOnHours, 0x10);
        QCOMPARE(disk.unsafeShutdowns, quint64(5));
        QCOMPARE(disk.mediaErrors, quint64(6));
        QCOMPARE(disk.errorLogEntries, quint64(7));
        // Six of the eight slots give a reading: 310 K becomes 37, 333 K becomes 60, and so on.
        // The slots holding 0 and 500 K are dropped, not kept as placeholders.
        QCOMPARE(disk.temperatureSensorsC, (QList<int>{37, 60, 54, 55, 1, 120}));

        // Comparing the whole list fixes the order of the rows as well as their number, so an
        // added, missing or moved row fails here.
        QList<int> ids;
        for (const SmartAttribute& a : disk.attributes)
            ids << a.id;
        QCOMPARE(ids, (QList<int>{9001, 9002, 9003, 9004, 9005, 9006, 9007, 9008, 9009, 9010, 9011, 9012, 9013, 9014,
                                  9020, 9021, 9022, 9023, 9024, 9025}));
        // Each counter row carries its own counter.
        const QList<QPair<int, quint64>> raws = {{9005, 44}, {9008, 11}, {9009, 22}, {9010, 33},
                                                 {9011, 5},  {9012, 6},  {9013, 7}};
        for (const auto& [id, raw] : raws)
            QCOMPARE(row(disk, id)->raw, raw);
        QCOMPARE(row(disk, 9002)->status, QStringLiteral("OK"));
        QCOMPARE(row(disk, 9003)->status, QStringLiteral("Warning"));
        QCOMPARE(row(disk, 9004)->raw, quint64(0x1'0000'0010)); // the full count
        QCOMPARE(row(disk, 9006)->current, 0);
        QCOMPARE(row(disk, 9006)->status, QStringLiteral("Warning"));
        // The row counts whole GiB, rounded down: 512,000,000 bytes are less than one, so 0 is
        // expected. The huge count in countersAtTheirLimits covers a result above zero.
        QCOMPARE(row(disk, 9007)->raw, quint64(1000) * 512000 / (1 << 30));
        QCOMPARE(row(disk, 9011)->status, QStringLiteral("Warning"));
        QCOMPARE(row(disk, 9014)->name, QStringLiteral("Warning Temp Threshold (C)"));
        QCOMPARE(row(disk, 9014)->status, QStringLiteral("OK"));
        QCOMPARE(row(disk, 9020)->name, QStringLiteral("Temperature Sensor 1 (C)"));
        // Sensor rows are numbered by reading, not by slot: the second row holds the fourth slot
        // (333 K), because the two slots before it gave nothing.
        QCOMPARE(row(disk, 9021)->current, 60);
        QCOMPARE(row(disk, 9021)->status, QStringLiteral("Warning"));
        QCOMPARE(row(disk, 9022)->status, QStringLiteral("OK")); // 54 C
        QCOMPARE(row(disk, 9023)->status, QStringLiteral("Warning")); // 55 C
        QCOMPARE(row(disk, 9025)->name, QStringLiteral("Temperature Sensor 6 (C)"));
        QCOMPARE(row(disk, 9025)->raw, quint64(120));
        QVERIFY(row(disk, 9001)->threshold == 0 && row(disk, 9001)->type.isEmpty());
        QCOMPARE(row(disk, 9001)->worst, 45);
    }

    void shortLogIsIgnored()
    {
        HealthLog log;
        log.put16(1, 318);
        // 256 is the shortest accepted length. The buffer is the same in both calls, so only the
        // length argument makes the difference.
        QVERIFY(!parse(log, 255).smartSupported);
        QVERIFY(parse(log, 255).attributes.isEmpty());
        QVERIFY(parse(log, 256).smartSupported);
        QCOMPARE(parse(log, 256).temperatureC, 45);
        // The length never reaches past the bytes that are there.
        DiskInfo disk;
        parseNvmeHealthLog(log.bytes.left(200), 512, disk);
        QVERIFY(disk.attributes.isEmpty());
    }

    void temperatures_data()
    {
        QTest::addColumn<int>("kelvin");
        QTest::addColumn<int>("celsius");
        QTest::addColumn<QString>("status");
        QTest::newRow("0 K") << 0 << -1 << "OK";
        QTest::newRow("FFFFh") << 0xFFFF << -1 << "OK";
        QTest::newRow("318 K") << 318 << 45 << "OK";
        QTest::newRow("327 K is 54 C") << 327 << 54 << "OK";
        QTest::newRow("328 K is 55 C") << 328 << 55 << "Warning";
        // Readings of 0 C and 200 C count as missing, while 1 C and 120 C are accepted in the
        // sensor slots of fullLogDecodes. A missing temperature is -1 and its row stays "OK".
        QTest::newRow("273 K is 0 C, no reading") << 273 << -1 << "OK";
        QTest::newRow("473 K is 200 C, no reading") << 473 << -1 << "OK";
        QTest::newRow("393 K is 120 C") << 393 << 120 << "Warning";
    }
    void temperatures()
    {
        QFETCH(int, kelvin);
        QFETCH(int, celsius);
        HealthLog log;
        log.put16(1, quint16(kelvin));
        const DiskInfo disk = parse(log);
        QCOMPARE(disk.temperatureC, celsius);
        // A missing temperature is -1 in the field but 0 in the row, whose raw value is unsigned.
        QCOMPARE(row(disk, 9001)->raw, quint64(qMax(celsius, 0)));
        QTEST(row(disk, 9001)->status, "status");
    }

    // The rows that warn on a value of the log, on each side of their limit.
    void rowStatusLimits_data()
    {
        QTest::addColumn<int>("offset");
        // The width in bytes picks the writer: 1 uses put8, any other value put64. A two-byte case
        // would need a branch of its own, or it would overwrite the six bytes after it.
        QTest::addColumn<int>("size");
        QTest::addColumn<quint64>("value");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("status");
        QTest::newRow("spare 19") << 3 << 1 << quint64(19) << 9003 << "Warning";
        QTest::newRow("spare 20") << 3 << 1 << quint64(20) << 9003 << "OK";
        QTest::newRow("critical warning 0") << 0 << 1 << quint64(0) << 9006 << "OK";
        QTest::newRow("critical warning 1") << 0 << 1 << quint64(1) << 9006 << "Warning";
        QTest::newRow("unsafe shutdowns 0") << 144 << 8 << quint64(0) << 9011 << "OK";
        QTest::newRow("unsafe shutdowns 1") << 144 << 8 << quint64(1) << 9011 << "Warning";
        QTest::newRow("media errors 0") << 160 << 8 << quint64(0) << 9012 << "OK";
        QTest::newRow("media errors 1") << 160 << 8 << quint64(1) << 9012 << "Warning";
        QTest::newRow("error log entries 0") << 176 << 8 << quint64(0) << 9013 << "OK";
        QTest::newRow("error log entries 1") << 176 << 8 << quint64(1) << 9013 << "Warning";
    }
    void rowStatusLimits()
    {
        QFETCH(int, offset);
        QFETCH(int, size);
        QFETCH(quint64, value);
        QFETCH(int, id);
        HealthLog log;
        log.put8(3, 100); // a full spare unless the case sets it
        if (size == 1)
            log.put8(offset, quint8(value));
        else
            log.put64(offset, value);
        QTEST(row(parse(log), id)->status, "status");
    }

    void wearBeyondHundredLeavesNoLife_data()
    {
        QTest::addColumn<int>("used");
        QTest::addColumn<int>("life");
        QTest::addColumn<QString>("status");
        QTest::newRow("7") << 7 << 93 << "OK";
        QTest::newRow("79") << 79 << 21 << "OK";
        // Life is 100 minus wear, never below 0, and the warning starts at 80 used: 79 leaves 21
        // and is "OK", 80 leaves 20 and warns.
        QTest::newRow("80") << 80 << 20 << "Warning";
        QTest::newRow("100") << 100 << 0 << "Warning";
        QTest::newRow("103") << 103 << 0 << "Warning";
        QTest::newRow("255") << 255 << 0 << "Warning";
    }
    void wearBeyondHundredLeavesNoLife()
    {
        QFETCH(int, used);
        QFETCH(int, life);
        QFETCH(QString, status);
        HealthLog log;
        log.put8(5, quint8(used));
        const DiskInfo disk = parse(log);
        // The wear figure itself is not capped: 103 stays 103 while the remaining life stops at 0.
        QCOMPARE(disk.percentageUsed, used);
        QCOMPARE(disk.lifeRemainingPercent, life);
        QCOMPARE(row(disk, 9002)->status, status);
    }

    void countersAtTheirLimits()
    {
        HealthLog log;
        // 36028797018963 is the largest quint64 divided by 512000, rounded down. A count that high
        // gives 0 bytes, and one lower is still multiplied out.
        log.put64(32, 36028797018963ULL).put64(48, 36028797018962ULL); // one above / at the limit
        // Both a cycle count with all bits set and an hour count of zero end as -1, the value for
        // unknown.
        log.put64(112, ~quint64(0)).put64(128, 0);
        const DiskInfo disk = parse(log);
        QCOMPARE(disk.bytesRead, quint64(0));
        QCOMPARE(disk.bytesWritten, 36028797018962ULL * 512000);
        QCOMPARE(disk.powerCycles, -1);
        QCOMPARE(disk.powerOnHours, -1);
        // The lowest counts that are taken.
        HealthLog once;
        once.put64(32, 1).put64(48, 1).put64(112, 1).put64(128, 1);
        const DiskInfo first = parse(once);
        QCOMPARE(first.bytesRead, quint64(512000));
        QCOMPARE(first.bytesWritten, quint64(512000));
        QCOMPARE(first.powerCycles, 1);
        QCOMPARE(first.powerOnHours, 1);
        QVERIFY(row(disk, 9014) == nullptr);
        // GiB of a huge data-unit count are computed without overflowing.
        HealthLog huge;
        huge.put64(32, ~quint64(0));
        // The product of 2^64 - 1 and 512000 does not fit in 64 bits. The exact quotient by 2^30
        // is just under 2^34 * 512000 = 8796093022208000, hence the 999 at the end.
        QCOMPARE(row(parse(huge), 9007)->raw, quint64(8796093022207999ULL));
    }

    void identify_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("threshold");
        // Builds an identify buffer of the given size and writes only what fits: the vendor id at
        // 0, the OUI from 73 with its lowest byte first, and the warning temperature in kelvin at
        // 266.
        const auto identify = [](quint16 vid, QList<quint8> oui, quint16 wctemp, int size = 4096) {
            QByteArray d(size, '\0');
            if (size >= 2)
                bytes::put16(d, 0, vid);
            for (int i = 0; i < oui.size() && 73 + i < size; ++i)
                d[73 + i] = char(oui[i]);
            if (size >= 268)
                bytes::put16(d, 266, wctemp);
            return d;
        };
        // The bytes 38, 25, 00 are printed in reverse as 00-25-38, and 355 K becomes 82 C.
        QTest::newRow("Samsung with OUI in IEEE order") << identify(0x144D, {0x38, 0x25, 0x00}, 355)
                                                        << "Samsung (OUI 00-25-38)" << "NVMe (PCIe)" << 82;
        QTest::newRow("unknown vendor") << identify(0x1D79, {}, 343) << "PCI VID 0X1D79" << "NVMe (PCIe)" << 70;
        // Without a vendor id both texts stay empty, even though an OUI is present, but the
        // threshold is still read.
        QTest::newRow("VID 0") << identify(0, {0x38, 0x25, 0x00}, 343) << "" << "" << 70;
        QTest::newRow("no warning threshold") << identify(0x8086, {}, 0) << "Intel" << "NVMe (PCIe)" << -1;
        // 100 bytes reach past the OUI but not to offset 266, so the vendor is complete and the
        // threshold stays -1.
        QTest::newRow("only 100 bytes returned") << identify(0x8086, {0xE4, 0xD2, 0x5C}, 343, 100)
                                                 << "Intel (OUI 5C-D2-E4)" << "NVMe (PCIe)" << -1;
        // 75 bytes end after the second OUI byte, and an incomplete OUI is left out of the vendor
        // text altogether.
        QTest::newRow("OUI cut off") << identify(0x8086, {0xE4, 0xD2, 0x5C}, 343, 75) << "Intel" << "NVMe (PCIe)" << -1;
    }
    void identify()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, vendor);
        QFETCH(QString, mode);
        QFETCH(int, threshold);
        DiskInfo disk;
        parseNvmeIdentify(data, disk);
        QCOMPARE(disk.controllerVendor, vendor);
        QCOMPARE(disk.transferMode, mode);
        QCOMPARE(disk.temperatureThresholdC, threshold);
    }

    void thresholdRowWarnsAtTheThreshold()
    {
        HealthLog log;
        // 343 K is 70 C, so a threshold of 70 is already reached and 71 is not: the comparison
        // includes the threshold itself.
        log.put16(1, 343);
        QCOMPARE(row(parse(log, 512, 70), 9014)->status, QStringLiteral("Warning"));
        QCOMPARE(row(parse(log, 512, 71), 9014)->status, QStringLiteral("OK"));
    }

    void vendorNames()
    {
        QCOMPARE(pciVendorName(0x1C5C), QStringLiteral("SK hynix"));
        QCOMPARE(pciVendorName(0xC0A9), QStringLiteral("Micron"));
        // An id without a known name gives an empty string. For the same id, the identify test
        // expects the number in place of a name.
        QCOMPARE(pciVendorName(0x1D79), QString());
    }
};

KESTROVA_TEST_CLASS(NvmeHealthTest)
#include "test_nvmehealth.moc"
