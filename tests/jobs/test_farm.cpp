/*
 * Checks how a FARM log is decoded, printed, turned into JSON and saved to a file. Dumps built in
 * memory by dumpOfSize go through farmFieldValue and decodeFarmDump with chosen flag bits and
 * lengths, while hand-filled FarmLog records go through the report and JSON writers. SimJobs
 * supplies simulated drives for readFarmLog and dumpFarmLog, and the two routes meet where a saved
 * dump must give the same JSON as a live read. Three rules recur: a field counts only with both
 * flag bits set, a page that is not decoded leaves its fields at the record's defaults, and a
 * failure leaves readOk false with the reason in error.
 */
#include "disk/farm/farmlog.h"
#include "jobtestsupport.h"
#include "platform/bytes.h"
#include "support/testregistry.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>

using jobtest::SimJobs;

namespace {

// The value fits in the low 48 bits, so OR-ing in the flag bits 62 and 63 cannot disturb it.
constexpr quint64 FarmSignature = 0x4641524D4552;

// One FARM field: the value with both flag bits (63 and 62) set.
void putField(QByteArray& dump, int page, int offset, quint64 value)
{
    // Pages are 16384 bytes long, so page 1, offset 88 lands at byte 16472 and page 5, offset 1480
    // at byte 83400. The value itself must stay below bit 56, because the decoder drops the whole
    // top byte along with the flags.
    bytes::put64(dump, page * 16384 + offset, value | 0xC000000000000000ULL);
}

// A dump of `size` bytes whose pages carry a few known fields.
QByteArray dumpOfSize(int size, bool page4Flags = true)
{
    // Six pages of 16384 bytes make 98304. The dump is always built whole and cut only at the end,
    // so a short size loses exactly the bytes behind the cut and the offsets before it stay the
    // same.
    QByteArray dump(98304, '\0');
    putField(dump, 0, 0, FarmSignature);
    putField(dump, 0, 8, 4);
    putField(dump, 1, 88, 777);         // power-on hours
    // Leaving this out keeps page 4 in the dump but with a zero word, which has neither flag. That
    // is a different case from a missing page: the decoder then gives 0 instead of -1.
    if (page4Flags)
        putField(dump, 4, 16, 30);      // current temperature
    putField(dump, 5, 1480, 100);       // attribute 1, normalised
    // The last byte written here is 5 * 16384 + 8872 + 7 = 90799, counted from zero, so a dump
    // needs at least 90800 bytes to hold this field.
    putField(dump, 5, 8872, 5);         // LBAs corrected by the parity sector
    return dump.left(size);
}

// The decode table: where each field of the record lives in the log.
struct FarmField {
    // Printed when a check fails, since a pointer to member cannot tell which field it stands for.
    const char* name;
    int page;
    int offset;
    // The type ties the table to qint64 members; a field of another type could not be listed
    // without changing this declaration.
    qint64 FarmLog::*member;
};
// Offsets are decimal byte positions within the page, not within the log. Each page and offset
// pair must occur once, because the test that walks this table counts the distinct values it finds
// and compares that with the table's length. A new entry also needs its own non-zero value in the
// fixture of drive 0.
const FarmField kFarmFields[] = {
    {"logSignature", 0, 0, &FarmLog::logSignature},
    {"majorRev", 0, 8, &FarmLog::majorRev},
    {"minorRev", 0, 16, &FarmLog::minorRev},
    {"pagesSupported", 0, 24, &FarmLog::pagesSupported},
    {"logSizeBytes", 0, 32, &FarmLog::logSizeBytes},
    {"pageSizeBytes", 0, 40, &FarmLog::pageSizeBytes},
    {"deviceCapacitySectors", 1, 56, &FarmLog::deviceCapacitySectors},
    {"powerOnHours", 1, 88, &FarmLog::powerOnHours},
    {"powerCycleCount", 1, 120, &FarmLog::powerCycleCount},
    {"totalReadCommands", 2, 24, &FarmLog::totalReadCommands},
    {"totalWriteCommands", 2, 32, &FarmLog::totalWriteCommands},
    {"logicalSectorsRead", 2, 64, &FarmLog::logicalSectorsRead},
    {"logicalSectorsWritten", 2, 56, &FarmLog::logicalSectorsWritten},
    {"totalReallocations", 3, 40, &FarmLog::totalReallocations},
    {"totalUnrecoverableReadErrors", 3, 24, &FarmLog::totalUnrecoverableReadErrors},
    {"totalInterfaceCrcErrors", 3, 72, &FarmLog::totalInterfaceCrcErrors},
    {"currentTempCelsius", 4, 16, &FarmLog::currentTempCelsius},
    {"highestTempCelsius", 4, 24, &FarmLog::highestTempCelsius},
    {"overTempMinutes", 4, 80, &FarmLog::overTempMinutes},
    {"headLoadEvents", 1, 112, &FarmLog::headLoadEvents},
    {"hardwareResetCount", 1, 128, &FarmLog::hardwareResetCount},
    {"uncorrectableErrors", 3, 96, &FarmLog::uncorrectableErrors},
    {"attrErrorRateRaw", 5, 1472, &FarmLog::attrErrorRateRaw},
    {"attrErrorRateNormal", 5, 1480, &FarmLog::attrErrorRateNormal},
    {"attrErrorRateWorst", 5, 1488, &FarmLog::attrErrorRateWorst},
    {"attrSeekErrorRateRaw", 5, 1496, &FarmLog::attrSeekErrorRateRaw},
    {"attrSeekErrorRateNormal", 5, 1504, &FarmLog::attrSeekErrorRateNormal},
    {"attrSeekErrorRateWorst", 5, 1512, &FarmLog::attrSeekErrorRateWorst},
    {"highPriorityUnloadEvents", 5, 1520, &FarmLog::highPriorityUnloadEvents},
    {"heliumPressureTrip", 5, 5576, &FarmLog::heliumPressureTrip},
    {"lbasCorrectedByParitySector", 5, 8872, &FarmLog::lbasCorrectedByParitySector},
};

// The FARM fields of drive 0's fixture by "page:offset"; every one is distinct and
// non-zero, so a field read from the wrong place shows.
QHash<QString, qint64> fixtureFarmFields()
{
    // The expected values come from the same file that describes the simulated drive, so they
    // follow a change to the fixture without an edit here.
    QFile file(testsupport::driveFixtureDir() + QStringLiteral("/0-seagate-hdd.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("drive 0 fixture missing");
    // A missing level in the JSON yields an empty object rather than an error, so a changed layout
    // ends in an empty hash. The test notices that through its contains() check.
    const QJsonObject fields = QJsonDocument::fromJson(file.readAll())
                                   .object()["ata"].toObject()["farm"].toObject()["fields"].toObject();
    QHash<QString, qint64> values;
    // Strings are parsed with base 0, which accepts both "0x..." and plain decimal; this form
    // keeps large values exact. A JSON number passes through a double and is exact only up to
    // 2^53. Text that does not parse becomes 0, which the caller rejects for the fields it looks
    // up.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        values.insert(it.key(), it.value().isString() ? it.value().toString().toLongLong(nullptr, 0)
                                                      : qint64(it.value().toDouble()));
    return values;
}

// Fills in just the number, path and bus type, so a test can name a drive the simulation does not
// have or claim another bus for it. The remaining fields keep their defaults.
DiskInfo farmDisk(int number, int bus = BusSata)
{
    DiskInfo d;
    d.index = number;
    d.devicePath = QStringLiteral("\\\\.\\PhysicalDrive%1").arg(number);
    d.busType = bus;
    return d;
}

// A drive with the signature as its only FARM field and one sector of the log that fails to read.
// Sector 100 starts at byte 51200, which is inside page 3 (sectors 96 to 127), so the start of the
// log can still be read.
const char* kFarmFailingAt100 = R"({
  "driveNumber": 7,
  "descriptor": {"productId": "ST2000DM008-2FR102", "busType": "sata"},
  "sizeBytes": "2000398934016",
  "ata": {"identify": {"model": "ST2000DM008-2FR102"}, "smart": {"attributes": []},
          "farm": {"fields": {"0:0": "0x4641524D4552"}, "failingSectors": [100]}}
})";

} // namespace

class FarmLogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fieldFlags_data()
    {
        // The rows feed farmFieldValue eight raw bytes; pageSize says how many of them it gets to
        // see.
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<qint64>("value");
        // Little-endian words: the top byte holds the two flag bits.
        QTest::newRow("both flags (C0)") << QByteArray::fromHex("08070605040302c0") << 8 << qint64(0x02030405060708);
        // Bits 56 to 61 are set here as well, yet the result equals the first row: the value is
        // the low 56 bits, not the low 62.
        QTest::newRow("all top bits (FF)") << QByteArray::fromHex("08070605040302ff") << 8 << qint64(0x02030405060708);
        // One flag without the other counts as no value at all, and the result is 0 even though
        // the low bytes are filled.
        QTest::newRow("bit 63 only (80)") << QByteArray::fromHex("0807060504030280") << 8 << qint64(0);
        QTest::newRow("bit 62 only (40)") << QByteArray::fromHex("0807060504030240") << 8 << qint64(0);
        // The word carries both flags, but only seven of its bytes are passed on. A field that
        // runs past the end must give 0 instead of reading beyond the buffer.
        QTest::newRow("page too short") << QByteArray::fromHex("08070605040302c0") << 7 << qint64(0);
    }
    void fieldFlags()
    {
        QFETCH(QByteArray, word);
        QFETCH(int, pageSize);
        QFETCH(qint64, value);
        QCOMPARE(farm::farmFieldValue(word.left(pageSize), 0), value);
    }

    void signatureWithoutBothFlags()
    {
        QByteArray dump = dumpOfSize(98304);
        // Overwrites the signature with bit 63 alone. The number is right, but without bit 62 the
        // field reads as 0, so the comparison with the signature fails.
        bytes::put64(dump, 0, FarmSignature | 0x8000000000000000ULL);
        QString error;
        const FarmLog log = decodeFarmDump(dump, &error);
        QVERIFY(!log.readOk);
        QCOMPARE(log.logSignature, qint64(0));
        QCOMPARE(error, QStringLiteral("Not a FARM log (signature mismatch)."));
    }

    void dumpSizes_data()
    {
        // The last four columns are the values expected in the record. Unknown shows as -1 for the
        // temperature, the normalised rate and the parity count, but as 0 for the power-on hours.
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("page4Flags");
        QTest::addColumn<bool>("readOk");
        QTest::addColumn<QString>("error");
        QTest::addColumn<qint64>("powerOnHours");
        QTest::addColumn<qint64>("currentTemp");
        QTest::addColumn<qint64>("errorRateNormal");
        QTest::addColumn<qint64>("parityCorrected");
        const QString tooSmall = QStringLiteral("FARM file too small (expected 98304 bytes).");
        // One byte short of page 0, the least that is accepted. The message names the full size of
        // 98304 all the same.
        QTest::newRow("16383") << 16383 << true << false << tooSmall << qint64(0) << qint64(-1) << qint64(-1) << qint64(-1);
        // Page 0 holds the signature and that is enough for readOk; the fields of the later pages
        // keep their defaults and no error is set.
        QTest::newRow("16384: page 0 only") << 16384 << true << true << QString() << qint64(0) << qint64(-1) << qint64(-1) << qint64(-1);
        // One byte short of the 90800 needed for the parity field. The error rate at byte 83400 is
        // fully present, yet it is expected as -1 too: page 5 is decoded as a whole or not at all.
        QTest::newRow("90799: page 5 left out") << 90799 << true << true << QString() << qint64(777) << qint64(30) << qint64(-1) << qint64(-1);
        QTest::newRow("98304: all pages") << 98304 << true << true << QString() << qint64(777) << qint64(30) << qint64(100) << qint64(5);
        // Temperature 0 here against -1 in the row that has page 0 only: the page was decoded, but
        // its field carried no flags.
        QTest::newRow("page 4 without flags") << 98304 << false << true << QString() << qint64(777) << qint64(0) << qint64(100) << qint64(5);
    }
    void dumpSizes()
    {
        QFETCH(int, size);
        QFETCH(bool, page4Flags);
        QString error;
        const FarmLog log = decodeFarmDump(dumpOfSize(size, page4Flags), &error);
        QTEST(log.readOk, "readOk");
        QTEST(error, "error");
        // The reason is given twice, through the out parameter and in the record, and both must be
        // the same text.
        QTEST(log.error, "error");
        QTEST(log.powerOnHours, "powerOnHours");
        QTEST(log.currentTempCelsius, "currentTemp");
        QTEST(log.attrErrorRateNormal, "errorRateNormal");
        QTEST(log.lbasCorrectedByParitySector, "parityCorrected");
    }

    void reportLines()
    {
        FarmLog log;
        log.readOk = true;
        log.majorRev = 4;
        log.minorRev = 21;
        log.pagesSupported = 6;
        log.logSizeBytes = 98304;
        log.pageSizeBytes = 16384;
        log.deviceCapacitySectors = 7814037168;
        log.powerOnHours = 19512;
        log.powerCycleCount = 1398;
        log.totalReadCommands = 6712345;
        // A zero next to a non-zero read count, so the shared line must still appear and print
        // "6712345 / 0".
        log.totalWriteCommands = 0;
        log.logicalSectorsRead = 98765432100;
        log.logicalSectorsWritten = 40234567891;
        log.totalReallocations = 2;
        log.totalInterfaceCrcErrors = 1;
        // The highest temperature is left at its default of -1 and must print as N/A beside the
        // known current one.
        log.currentTempCelsius = 41;
        log.overTempMinutes = 12;
        log.headLoadEvents = 20345;
        log.hardwareResetCount = 1402;
        log.uncorrectableErrors = 3;
        log.attrErrorRateRaw = 0x1f2e3d;
        log.attrErrorRateNormal = 117;
        log.attrSeekErrorRateNormal = 86;
        log.attrSeekErrorRateWorst = 60;
        log.highPriorityUnloadEvents = 17;
        // Zero means a known "no" for this field, while the default of -1 would leave the line
        // out.
        log.heliumPressureTrip = 0;
        const QStringList expected = {
            QStringLiteral("FARM log 0xA6 (partial decode, smartmontools layout):"),
            QStringLiteral("  Log revision: 4.21 · pages: 6 · size: 98304 bytes · page: 16384 bytes"),
            QStringLiteral("  Device capacity (48-bit sectors): 7814037168"),
            QStringLiteral("  Power-on hours (FARM): 19512"),
            QStringLiteral("  Power cycle count: 1398"),
            QStringLiteral("  Total read / write commands: 6712345 / 0"),
            QStringLiteral("  Logical sectors read / written: 98765432100 / 40234567891"),
            QStringLiteral("  Reallocations: 2 · unrecoverable read errors: 0 · interface CRC: 1"),
            QStringLiteral("  Temperature (FARM env page): current 41 °C · max N/A °C"),
            QStringLiteral("  Time over spec temperature: 12 min"),
            QStringLiteral("  Head load events: 20345"),
            QStringLiteral("  Hardware reset count: 1402"),
            QStringLiteral("  Uncorrectable errors (SMART 187 class): 3"),
            QStringLiteral("  --- Reliability page (partial) ---"),
            QStringLiteral("  Error rate (SMART 1): raw 0x1f2e3d · norm 117 · worst N/A"),
            QStringLiteral("  Seek error rate (SMART 7): raw 0x0 · norm 86 · worst 60"),
            QStringLiteral("  High priority unload events: 17"),
            QStringLiteral("  Helium pressure threshold tripped: no"),
        };
        QCOMPARE(farmLogReportLines(log), expected);

        // Both temperatures unknown and nothing for the reliability heading: those lines go.
        FarmLog bare;
        // With default values only the heading and the revision line remain. Counters at 0, such
        // as the power-on hours, lose their lines as well.
        bare.readOk = true;
        QCOMPARE(farmLogReportLines(bare),
                 QStringList({QStringLiteral("FARM log 0xA6 (partial decode, smartmontools layout):"),
                              QStringLiteral("  Log revision: 0.0 · pages: 0 · size: 0 bytes · page: 0 bytes")}));
        // Without readOk the error text is the whole report, and a record with neither gives an
        // empty list.
        FarmLog failed;
        failed.error = QStringLiteral("FARM log is ATA-only.");
        QCOMPARE(farmLogReportLines(failed), QStringList{failed.error});
        QCOMPARE(farmLogReportLines(FarmLog()), QStringList());
    }

    void jsonOfDefaultRecord()
    {
        // The comparison is exact, down to the four-space indent and the final line break. Keys
        // are in alphabetical order, as QJsonObject keeps them. The signature and the raw
        // attributes are strings, the other numbers are plain, and there is no "error" key while
        // the text is empty.
        const QString expected = QStringLiteral(R"({
    "currentTempCelsius": -1,
    "deviceCapacitySectors": 0,
    "hardwareResetCount": 0,
    "headLoadEvents": 0,
    "highestTempCelsius": -1,
    "logSignature": "0",
    "logSizeBytes": 0,
    "logicalSectorsRead": 0,
    "logicalSectorsWritten": 0,
    "majorRev": 0,
    "minorRev": 0,
    "overTempMinutes": -1,
    "pageSizeBytes": 0,
    "pagesSupported": 0,
    "powerCycleCount": 0,
    "powerOnHours": 0,
    "readOk": false,
    "reliabilityPage": {
        "attrErrorRateNormal": -1,
        "attrErrorRateRaw": "0",
        "attrErrorRateWorst": -1,
        "attrSeekErrorRateNormal": -1,
        "attrSeekErrorRateRaw": "0",
        "attrSeekErrorRateWorst": -1,
        "heliumPressureTrip": -1,
        "highPriorityUnloadEvents": 0,
        "lbasCorrectedByParitySector": -1
    },
    "totalInterfaceCrcErrors": 0,
    "totalReadCommands": 0,
    "totalReallocations": 0,
    "totalUnrecoverableReadErrors": 0,
    "totalWriteCommands": 0,
    "uncorrectableErrors": 0
}
)");
        QCOMPARE(farmLogToJson(FarmLog()), expected);
    }

    void jsonOfDecodedLog()
    {
        FarmLog log;
        log.readOk = true;
        // An error beside readOk does not need to make sense here; it only brings the "error" key
        // into the output.
        log.error = QStringLiteral("x");
        log.logSignature = qint64(FarmSignature);
        log.attrSeekErrorRateRaw = 0xABCDEF;
        log.powerOnHours = 19512;
        const QString json = farmLogToJson(log);
        // The line break and indent are part of each search text, so it also fixes the level: four
        // spaces for the record itself, eight for the reliabilityPage object. The hex strings are
        // lower case and have no 0x prefix.
        QVERIFY(json.contains(QStringLiteral("\n    \"error\": \"x\",\n")));
        QVERIFY(json.contains(QStringLiteral("\n    \"logSignature\": \"4641524d4552\",\n")));
        QVERIFY(json.contains(QStringLiteral("\n        \"attrSeekErrorRateRaw\": \"abcdef\",\n")));
        QVERIFY(json.contains(QStringLiteral("\n    \"powerOnHours\": 19512,\n")));
        QVERIFY(json.contains(QStringLiteral("\n    \"readOk\": true,\n")));
    }

    void seagateDrives_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<bool>("seagate");
        // Blanks around the model and its letter case must not matter.
        QTest::newRow("lower-case st with blanks") << "  st4000dm004-2cv104  " << "" << true;
        QTest::newRow("brand in the model") << "Seagate BarraCuda 510" << "" << true;
        // The letters ST count only at the start of the model, or other makers' names containing
        // them would match.
        QTest::newRow("ST inside, not at the start") << "MST2000" << "" << false;
        QTest::newRow("other maker") << "WDC WD20EZRZ-00Z5HB0" << "" << false;
        // The model says nothing about the maker, so the controller vendor has to decide, again
        // regardless of blanks and case.
        QTest::newRow("NVMe controller vendor") << "FireCuda 530" << " seagate technology " << true;
    }
    void seagateDrives()
    {
        QFETCH(QString, model);
        QFETCH(QString, vendor);
        DiskInfo d;
        d.model = model;
        d.controllerVendor = vendor;
        QTEST(isSeagateDrive(d), "seagate");
    }

    void readFromSimulatedDrives()
    {
        SimJobs sim;
        const FarmLog log = readFarmLog(sim.disk(0));
        QVERIFY2(log.readOk, qPrintable(log.error));
        QCOMPARE(log.logSignature, qint64(FarmSignature));
        // Every field of the record from its page and offset.
        const QHash<QString, qint64> fixture = fixtureFarmFields();
        // Collects the expected values to prove afterwards that no two table entries share one. If
        // two did, swapping their offsets in the decoder would go unnoticed.
        QSet<qint64> distinct;
        for (const FarmField& field : kFarmFields) {
            const QString at = QStringLiteral("%1:%2").arg(field.page).arg(field.offset);
            // Must come before value(), which returns 0 for a missing key and would hide a gap in
            // the fixture.
            QVERIFY2(fixture.contains(at), field.name);
            distinct.insert(fixture.value(at));
            QVERIFY2(log.*field.member == fixture.value(at),
                     qPrintable(QStringLiteral("%1 = %2").arg(field.name).arg(log.*field.member)));
        }
        // A zero would match a field that was never decoded, so it proves nothing.
        QVERIFY(!distinct.contains(0));
        QCOMPARE(distinct.size(), int(std::size(kFarmFields)));

        // The WD drive refuses the log; an NVMe drive is never asked; a drive that cannot be opened.
        QCOMPARE(readFarmLog(sim.disk(4)).error, QStringLiteral("READ LOG EXT 0xA6 (header) failed."));
        // The bus type decides here: farmDisk does fill in a device path, so the refusal is not
        // about a missing one.
        QCOMPARE(readFarmLog(farmDisk(2, BusNvme)).error, QStringLiteral("FARM log is ATA-only."));
        QCOMPARE(readFarmLog(farmDisk(2, BusNvme)).readOk, false);
        QCOMPARE(readFarmLog(farmDisk(33)).error, QStringLiteral("Unable to open drive (needs root or CAP_SYS_RAWIO)."));
        DiskInfo noPath;
        QCOMPARE(readFarmLog(noPath).error, QStringLiteral("No device path."));
    }

    void dumpDecodesLikeTheDrive()
    {
        SimJobs sim;
        QTemporaryDir dir;
        const QString path = dir.filePath("farm.bin");
        QString error;
        QVERIFY2(dumpFarmLog(sim.disk(0), path, &error), qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        // The dump is the complete log of 192 sectors of 512 bytes, not just the parts that get
        // decoded.
        QCOMPARE(data.size(), 98304);
        const FarmLog fromFile = decodeFarmDump(data, &error);
        QVERIFY(fromFile.readOk);
        // Comparing the JSON text covers the serialised fields in one step, and a field added to
        // the JSON later is covered too.
        QCOMPARE(farmLogToJson(fromFile), farmLogToJson(readFarmLog(sim.disk(0))));

        const QString nvmePath = dir.filePath("nvme.bin");
        QVERIFY(!dumpFarmLog(farmDisk(2, BusNvme), nvmePath, &error));
        QCOMPARE(error, QStringLiteral("FARM log is ATA-only."));
        // The refusal has to come before the output file is created, or an empty file would be
        // left behind.
        QVERIFY(!QFile::exists(nvmePath));
        // The folder "missing" does not exist and is not created on the way, so the drive is fine
        // and the output path is what fails.
        QVERIFY(!dumpFarmLog(sim.disk(0), dir.filePath("missing/farm.bin"), &error));
        QCOMPARE(error, QStringLiteral("Unable to create output file."));
    }

    void failedDumpLeavesTheOldFile()
    {
        SimJobs sim({testsupport::simDrive(kFarmFailingAt100)});
        QTemporaryDir dir;
        const QString path = dir.filePath("farm.bin");
        // A valid dump serves as the old content, so its loss or a partial overwrite shows as a
        // difference.
        const QByteArray previous = dumpOfSize(98304);
        {
            // The inner block closes the file, which writes out its buffer before the dump starts.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(previous);
        }
        QString error;
        QVERIFY(!dumpFarmLog(farmDisk(7), path, &error));
        // The total of 192 is 98304 / 512. More than half of the log has been read when the
        // failure comes, so this is not a refusal at the start.
        QCOMPARE(error, QStringLiteral("READ LOG EXT failed at sector 100 of 192."));
        QFile after(path);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), previous);
        // Hidden files are listed as well, so a temporary file with a leading dot would also be
        // found.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("farm.bin")});

        // The same drive still reads: its first pages are fine.
        QVERIFY(readFarmLog(farmDisk(7)).readOk);
    }
};

KESTROVA_TEST_CLASS(FarmLogTest)
#include "test_farm.moc"
