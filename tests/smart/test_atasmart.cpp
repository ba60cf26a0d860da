/*
 * Tests how raw SMART pages become attribute rows, counters, a status word and a temperature. Most
 * page tests describe rows as Row values, which smartbuffers.h lays out as the data and threshold
 * pages that parsed() runs through the two parsers. The status rules, attribute names, temperature
 * fallback and temperature descriptor are tested by calling their functions directly. Many rows
 * sit on either side of a limit or make two rules compete, so the order of the rules is tested
 * along with the limits.
 */
#include "disk/smart/atasmart.h"
#include "disk/smart/temperature.h"
#include "smart/smartbuffers.h"
#include "support/testregistry.h"

using namespace smarttest;

namespace {

// Both pages come from the same rows, so a threshold always belongs to an id that is present. The
// disk starts with default values, which is why a result of -1 means that nothing was found.
DiskInfo parsed(const QList<Row>& rows)
{
    DiskInfo disk;
    parseSmartAttributes(dataPage(rows), parseSmartThresholds(thresholdPage(rows)), disk);
    return disk;
}

} // namespace

class AtaSmartTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A page is plausible when it is long enough for its 30 slots and holds at least three ids.
    void plausibility_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<bool>("plausible");
        QTest::newRow("two ids") << dataPage({{1, 0, 100, 100, 0}, {9, 0, 100, 100, 0}}) << false;
        QTest::newRow("three ids") << dataPage(healthyRows()) << true;
        // Ids may sit in any slot; the last slot (29) counts.
        QByteArray spread(512, '\0');
        // Writes the ids 5, 19 and 34 and leaves the other bytes zero, so the ids alone have to
        // make the page plausible.
        for (int k : {0, 14, 29})
            spread[slot(k)] = char(5 + k);
        QTest::newRow("ids in slots 0, 14, 29") << spread << true;
        // Slot 29 starts at 2 + 12 * 29 = 350 and ends at 362. With 361 bytes the last slot is cut
        // off, and the page is refused although its three ids are intact.
        QTest::newRow("truncated to 361 bytes") << dataPage(healthyRows()).left(361) << false;
        QTest::newRow("exactly 362 bytes") << dataPage(healthyRows()).left(362) << true;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void plausibility()
    {
        QFETCH(QByteArray, page);
        QFETCH(bool, plausible);
        QCOMPARE(isPlausibleSmartPage(page), plausible);
    }

    // Several rows satisfy two rules at once and so fix which one is asked first. Keep that in
    // mind before reordering the checks in smartAttributeStatus.
    void statusRules_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<quint64>("raw");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<QString>("status");
        QTest::newRow("reallocated raw 1") << 5 << quint64(1) << 100 << 10 << "Warning";
        // A current value of 0 gives OK for an ordinary attribute, as a row below shows, so the
        // raw count of bad sectors has to be looked at first.
        QTest::newRow("pending raw before current 0") << 197 << quint64(3) << 0 << 0 << "Warning";
        QTest::newRow("uncorrectable raw 0") << 198 << quint64(0) << 100 << 0 << "OK";
        QTest::newRow("uncorrectable raw 1") << 198 << quint64(1) << 100 << 0 << "Warning";
        // Id 199 also counts errors, but a nonzero raw value gives a warning just for the sector
        // attributes.
        QTest::newRow("CRC errors raw 1, no sector rule") << 199 << quint64(1) << 100 << 0 << "OK";
        QTest::newRow("hours current 40") << 9 << quint64(0) << 40 << 0 << "Warning";
        QTest::newRow("below threshold") << 1 << quint64(0) << 10 << 16 << "Critical";
        // The threshold itself already counts as failed: 60 against 60 is Critical, 61 is not.
        QTest::newRow("at threshold 60") << 1 << quint64(0) << 60 << 60 << "Critical";
        QTest::newRow("one above threshold 60") << 1 << quint64(0) << 61 << 60 << "OK";
        QTest::newRow("current 0") << 1 << quint64(0) << 0 << 16 << "OK";
        QTest::newRow("current 1") << 1 << quint64(0) << 1 << 0 << "Warning";
        // For id 231 a current value below 20 is a Warning even where the threshold rule would say
        // Critical, as with 19 against 20. From 20 on the threshold rule applies again.
        QTest::newRow("231 below 20 beats threshold") << 231 << quint64(0) << 15 << 10 << "Warning";
        QTest::newRow("231 at 19 beats threshold 20") << 231 << quint64(0) << 19 << 20 << "Warning";
        QTest::newRow("231 at 20 meets threshold 20") << 231 << quint64(0) << 20 << 20 << "Critical";
        QTest::newRow("231 at 60") << 231 << quint64(0) << 60 << 10 << "OK";
        // The low byte 0x1E is 30 degrees. An ordinary attribute with current 30 would be a
        // Warning, so temperature rows must be judged by their reading.
        QTest::newRow("194 at 30 C, current 30") << 194 << quint64(0x00142A1E) << 30 << 0 << "OK";
        QTest::newRow("190 at 35 C, current 65") << 190 << quint64(0x2B1C0023) << 65 << 40 << "OK";
        // The low byte 0xC8 is 200 and no believable temperature, so the next byte counts: 0x46 is
        // 70, above the limit of 65.
        QTest::newRow("194 raw byte 1 is 70 C") << 194 << quint64(0x46C8) << 100 << 0 << "Warning";
        // 0x37 is 55 degrees and harmless, but current 45 has reached the threshold of 45, and
        // that wins.
        QTest::newRow("190 at its threshold") << 190 << quint64(0x37) << 45 << 45 << "Critical";
        QTest::newRow("194 at 65 C") << 194 << quint64(65) << 65 << 0 << "OK";
        QTest::newRow("194 at 66 C") << 194 << quint64(66) << 34 << 0 << "Warning";
        // Without a more specific rule, 50 is the highest current value that still gives a
        // Warning.
        QTest::newRow("plain 50") << 7 << quint64(0) << 50 << 0 << "Warning";
        QTest::newRow("plain 51") << 7 << quint64(0) << 51 << 0 << "OK";
    }
    void statusRules()
    {
        QFETCH(int, id);
        QFETCH(quint64, raw);
        QFETCH(int, current);
        QFETCH(int, threshold);
        QFETCH(QString, status);
        QCOMPARE(smartAttributeStatus(id, raw, current, threshold), status);
    }

    // The order tried is raw low byte, raw byte 1, current, then worst. A value counts when it is
    // a believable temperature, and zero is not.
    void temperatureByteChoice_data()
    {
        QTest::addColumn<quint64>("raw");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("worst");
        QTest::addColumn<int>("celsius");
        QTest::newRow("low byte") << quint64(0x0000'0014'2A1E) << 100 << 100 << 30;
        QTest::newRow("low byte 200, byte 1 70") << quint64(0x46C8) << 100 << 100 << 70;
        QTest::newRow("current when raw is zero") << quint64(0x0000) << 30 << 100 << 30;
        // Both raw bytes are 255, out of range, so the current value 41 is used.
        QTest::newRow("current when raw has none") << quint64(0xFFFF) << 41 << 100 << 41;
        QTest::newRow("worst last") << quint64(0) << 0 << 44 << 44;
        QTest::newRow("nothing valid") << quint64(0) << 0 << 200 << -1;
    }
    void temperatureByteChoice()
    {
        QFETCH(quint64, raw);
        QFETCH(int, current);
        QFETCH(int, worst);
        QFETCH(int, celsius);
        // The rows for ids 1 and 9 bring the page to the three ids that a plausible page needs,
        // and they carry no temperature.
        const DiskInfo disk = parsed({{1, 0, 100, 100, 0}, {9, 0, 100, 100, 0}, {194, 0x22, current, worst, raw}});
        QCOMPARE(disk.temperatureC, celsius);
    }

    // One page with many attributes checks that the rows keep their slot order and that the
    // counters are taken from the right ids.
    void rowsAndCounters()
    {
        const DiskInfo disk = parsed({
            {5, 0x33, 100, 100, 3, 10},
            {9, 0x32, 78, 78, 0x0001'0000'4C38},  // only the low 32 bits are hours
            {12, 0x32, 100, 100, 1398, 20},
            {177, 0x13, 90, 90, 571, 5},
            {231, 0x13, 80, 80, 22, 10},
            {197, 0x32, 100, 100, 37},
            {198, 0x30, 100, 253, 12},
            {241, 0x00, 100, 253, 2000000},
            {17, 0x00, 100, 100, 0x0000'FFFF'FFFF'FFFF},
            {190, 0x22, 64, 50, 36},
            {194, 0x22, 40, 50, 40},
        });
        QCOMPARE(disk.attributes.size(), 11);
        const SmartAttribute& first = disk.attributes.first();
        QCOMPARE(first.name, QStringLiteral("Reallocated Sectors Count"));
        QCOMPARE(first.threshold, 10);
        // The type comes from bit 0 of the flags: 0x33 has it set and means Pre-fail, while 0x32
        // in the next row has it clear and means Old age.
        QCOMPARE(first.type, QStringLiteral("Pre-fail"));
        QCOMPARE(first.status, QStringLiteral("Warning"));
        QCOMPARE(disk.attributes[1].type, QStringLiteral("Old age"));
        QCOMPARE(disk.attributes[1].threshold, 0);
        QCOMPARE(disk.reallocatedSectors, quint64(3));
        QCOMPARE(disk.powerOnHours, 0x4C38);
        QCOMPARE(disk.powerCycles, 1398);
        // Id 177 offers 90 first and id 231 offers 80 from a later slot, which replaces it.
        QCOMPARE(disk.lifeRemainingPercent, 80);
        QCOMPARE(disk.pendingSectors, quint64(37));
        QCOMPARE(disk.uncorrectableSectors, quint64(12));
        // Attribute 241 counts sectors of 512 bytes: 2,000,000 * 512 = 1,024,000,000.
        QCOMPARE(disk.bytesWritten, quint64(1024000000));
        QCOMPARE(disk.attributes[8].name, QStringLiteral("Attribute 17"));
        // The raw field is six bytes wide, and its largest value must survive without being cut or
        // sign-extended.
        QCOMPARE(disk.attributes[8].raw, quint64(0xFFFF'FFFF'FFFF));
        QCOMPARE(disk.temperatureC, 40); // the later slot wins
    }

    void lifeTakesOnlyOneToHundred()
    {
        // 0 and 101 lie just outside the accepted range, so the life stays unknown at -1.
        QCOMPARE(parsed({{177, 0, 0, 0, 0}, {231, 0, 101, 0, 0}, {9, 0, 1, 1, 0}}).lifeRemainingPercent, -1);
        // 100 and 1 are both accepted, and the later slot wins even though id 177 now comes after
        // 231.
        QCOMPARE(parsed({{231, 0, 100, 0, 0}, {177, 0, 1, 0, 0}, {9, 0, 1, 1, 0}}).lifeRemainingPercent, 1);
    }

    void attributeNames_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("1") << 1 << "Raw Read Error Rate";
        QTest::newRow("22") << 22 << "Current Helium Level";
        QTest::newRow("175 repeats a name") << 175 << "Program Fail Count";
        QTest::newRow("240") << 240 << "Head Flying Hours / Transfer Errors";
        QTest::newRow("251") << 251 << "Total NAND Writes (1 GiB)";
        // An id without a name of its own gets its number as text, so a row never shows up
        // nameless.
        QTest::newRow("unknown 17") << 17 << "Attribute 17";
        QTest::newRow("unknown 252") << 252 << "Attribute 252";
    }
    void attributeNames()
    {
        QFETCH(int, id);
        QFETCH(QString, name);
        QCOMPARE(smartAttributeName(id), name);
    }

    // The passes run in order: ids 194 and 190, then rows with a temperature in their name, then
    // the separate sensors. The first believable value ends the search.
    void temperatureFallbackPasses_data()
    {
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<quint64>("raw");
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<int>>("sensors");
        QTest::addColumn<int>("celsius");
        // The current value 200 is not believable, so 30 can come from nothing but the raw byte
        // 0x1E.
        QTest::newRow("194 raw") << QList<int>{194} << quint64(0x1E) << 200 << QList<int>{} << 30;
        QTest::newRow("190 current") << QList<int>{190} << quint64(0) << 45 << QList<int>{} << 45;
        // 9001 is named "...Temperature..." and is read current first.
        QTest::newRow("named row current first") << QList<int>{9001} << quint64(50) << 47 << QList<int>{} << 47;
        QTest::newRow("named row raw when current is bad") << QList<int>{9001} << quint64(52) << 0 << QList<int>{} << 52;
        // Id 9002 gets the plain fallback name and is passed over. Among the sensors 0 and 130 are
        // rejected, which leaves 39.
        QTest::newRow("sensors last") << QList<int>{9002} << quint64(0) << 0 << QList<int>{0, 130, 39} << 39;
        // Id 9 holds 30 in both fields, but hours must not be taken for degrees merely because the
        // number fits.
        QTest::newRow("nothing") << QList<int>{9} << quint64(30) << 30 << QList<int>{} << -1;
    }
    void temperatureFallbackPasses()
    {
        QFETCH(QList<int>, ids);
        QFETCH(quint64, raw);
        QFETCH(int, current);
        QFETCH(QList<int>, sensors);
        QFETCH(int, celsius);
        DiskInfo disk;
        for (int id : ids) {
            SmartAttribute row;
            row.id = id;
            // 9001 does not fit the one-byte id of a SMART page, so this row is found by its name
            // and not by its id.
            row.name = id == 9001 ? QStringLiteral("Composite Temperature (C)") : smartAttributeName(id);
            row.raw = raw;
            row.current = row.worst = current;
            disk.attributes.append(row);
        }
        disk.temperatureSensorsC = sensors;
        fillTemperatureFromAttributes(disk);
        QCOMPARE(disk.temperatureC, celsius);
        disk.temperatureC = 25; // a known temperature is kept
        fillTemperatureFromAttributes(disk);
        QCOMPARE(disk.temperatureC, 25);
    }

    void temperatureDescriptor_data()
    {
        QTest::addColumn<QByteArray>("descriptor");
        QTest::addColumn<int>("celsius");
        // Builds a 24-byte header with the entry count at offset 12, followed by 16-byte entries
        // with the temperature at offset 2. The count is passed separately so that it can disagree
        // with the data. Casting through qint16 keeps the bits of negative values, so -5 is stored
        // as 0xFFFB.
        const auto descriptor = [](QList<int> temperatures, int count) {
            QByteArray d(24 + 16 * temperatures.size(), '\0');
            bytes::put16(d, 12, quint16(count));
            for (int i = 0; i < temperatures.size(); ++i)
                bytes::put16(d, 24 + 16 * i + 2, quint16(qint16(temperatures[i])));
            return d;
        };
        QTest::newRow("one entry") << descriptor({37}, 1) << 37;
        // -32768 is the mark for no reading and 0 is not accepted either, so the search must
        // continue to the third entry.
        QTest::newRow("no reading, then 0, then 41") << descriptor({-32768, 0, 41}, 3) << 41;
        QTest::newRow("negative skipped") << descriptor({-5, 30}, 2) << 30;
        // The header promises nine entries but the bytes end after two; reading has to stop at the
        // end of the data.
        QTest::newRow("count beyond the returned bytes") << descriptor({0, 0}, 9) << -1;
        // The second entry starts at byte 40 and its temperature takes bytes 42 and 43. Cut to 43
        // bytes, half of the value is missing and it must not be read.
        QTest::newRow("entry cut off") << descriptor({0, 44}, 2).left(24 + 16 + 3) << -1;
        // 24 + 16 = 40 bytes is the shortest descriptor with one full entry. At 39 the temperature
        // bytes are still there, but the descriptor is refused.
        QTest::newRow("shorter than 40 bytes") << descriptor({37}, 1).left(39) << -1;
    }
    void temperatureDescriptor()
    {
        QFETCH(QByteArray, descriptor);
        QFETCH(int, celsius);
        QCOMPARE(temperatureFromDescriptor(descriptor), celsius);
    }
};

KESTROVA_TEST_CLASS(AtaSmartTest)
#include "test_atasmart.moc"
