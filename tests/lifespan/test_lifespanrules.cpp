/*
 * Pins down the rule-based lifespan estimate, row by row, on both sides of its limits. Disks with
 * wear data are extrapolated from wear and running hours, or get a simple share of 60 months when
 * hours or wear are too small; other disks start from a number of months set by their health level
 * and lose months for defects and age. The heuristic rows check months, confidence, basis and risk
 * together, while the risk rows call assignRisk alone with a given number of months. Small helpers
 * build a healthy disk, and each row changes just what it is about.
 */
#include "disk/lifespan/lifespanestimator.h"
#include "support/diskbuilder.h"
#include "support/testregistry.h"

#include <functional>

namespace {

using DiskSetup = std::function<void(DiskInfo&)>;

// The basis text shows which road produced an estimate, so a row fails if the right number of
// months comes from the wrong road.
const QString WearBasis = QStringLiteral("Based on reported SSD/NVMe wear and power-on hours.");
const QString LimitedBasis = QStringLiteral("Wear data available, but power-on hours are limited.");
const QString HddBasis = QStringLiteral("Heuristic estimate from health score, SMART indicators, and runtime age.");

using testsupport::DiskBuilder;

// Returns the builder and not a finished DiskInfo, so that nvme can still add the wear before the
// conversion on return.
DiskBuilder smartDisk(int busType, int mediaType, int hours, int score, int level)
{
    return DiskBuilder(0).bus(busType).media(mediaType).smart(true, false).powerOnHours(hours).score(score).level(level);
}

// A percentageUsed of -1 means that no wear is reported. Score 95 and level Excellent add no risk
// of their own, so the risk word follows from the months.
DiskInfo nvme(int percentageUsed, int hours)
{
    return smartDisk(BusNvme, MediaSsd, hours, 95, HealthExcellent).percentageUsed(percentageUsed);
}

DiskInfo hdd(int score, int level, int hours) { return smartDisk(BusSata, MediaHdd, hours, score, level); }

} // namespace

// The macro specialises a template of Qt's and must stand at global scope, outside the unnamed
// namespace. It lets test data columns hold a DiskSetup.
Q_DECLARE_METATYPE(DiskSetup)

class LifespanRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void heuristic_data()
    {
        QTest::addColumn<DiskInfo>("disk");
        QTest::addColumn<int>("months");
        QTest::addColumn<QString>("confidence");
        QTest::addColumn<QString>("basis");
        QTest::addColumn<QString>("risk");

        // SSD / NVMe wear road
        QTest::newRow("NVMe used 10 %, 8760 h") << nvme(10, 8760) << 108 << "high" << WearBasis << "Low";
        // 98 x (5000 / 2) / 730 is about 336 months, which the limit cuts to 120. Confidence is
        // high from 5 % used upwards, so 2 % gives medium.
        QTest::newRow("NVMe used 2 %, 5000 h: limited to 120, medium")
            << nvme(2, 5000) << 120 << "medium" << WearBasis << "Low";
        // 90 x (365 / 10) / 730 = 4.5, with 730 as the hours in a month.
        QTest::newRow("NVMe used 10 %, 365 h: 4.5 rounds away from zero")
            << nvme(10, 365) << 5 << "high" << WearBasis << "High";
        // With nothing remaining the wear road reports -1, not the minimum of 1 month, and the
        // risk counts that as 0 months.
        QTest::newRow("NVMe used 100 %, 20000 h: no life left")
            << nvme(100, 20000) << -1 << "high" << WearBasis << "Critical";
        // The limited road gives 0.6 months for each percent remaining, but at least 1, so a fully
        // worn disk gets 1 here and not -1.
        QTest::newRow("NVMe used 100 %, 40 h: limited road gives 1") << nvme(100, 40) << 1 << "medium" << LimitedBasis
                                                                     << "Critical";
        QTest::newRow("NVMe used 150 %: remaining stays at 0") << nvme(150, 9000) << -1 << "high" << WearBasis
                                                               << "Critical";
        // The wear road needs more than 48 hours. At 48 the result is 90 x 0.6 = 54; one hour more
        // gives 90 x 4.9 / 730 = 0.6, rounded to 1.
        QTest::newRow("NVMe hours exactly 48: limited road") << nvme(10, 48) << 54 << "medium" << LimitedBasis << "Low";
        QTest::newRow("NVMe hours 49: wear road") << nvme(10, 49) << 1 << "high" << WearBasis << "Critical";
        // 95 x (730 / 5) / 730 = 19; 96 x (730 / 4) / 730 = 24
        QTest::newRow("NVMe used exactly 5 %: high confidence") << nvme(5, 730) << 19 << "high" << WearBasis << "Medium";
        QTest::newRow("NVMe used 4 %: medium confidence") << nvme(4, 730) << 24 << "medium" << WearBasis << "Medium";
        // 1 x (100 / 99) / 730 rounds to 0, and is raised to 1 because some life remains.
        QTest::newRow("NVMe used 99 %, 100 h: at least 1 month") << nvme(99, 100) << 1 << "high" << WearBasis
                                                                 << "Critical";
        {
            DiskInfo d = nvme(-1, 50);
            d.busType = BusSata;
            d.lifeRemainingPercent = 99; // 99 x 50 / 730 = 6.8
            QTest::newRow("SSD life 99 %, 50 h: used 1 %") << d << 7 << "medium" << WearBasis << "High";
        }
        {
            // Nothing used would mean a division by zero on the wear road, so the limited road
            // answers with 100 x 0.6 = 60, however many hours have run.
            DiskInfo d = nvme(-1, 10000);
            d.busType = BusSata;
            d.lifeRemainingPercent = 100;
            QTest::newRow("SSD life 100 %: nothing used") << d << 60 << "medium" << LimitedBasis << "Low";
        }
        {
            // Life 80 % means 20 % used: 80 x (8760 / 20) / 730 = 48. Going by the 50 % used would
            // give 12.
            DiskInfo d = nvme(50, 8760);
            d.lifeRemainingPercent = 80; // life remaining wins over percentage used
            QTest::newRow("life remaining before percentage used") << d << 48 << "high" << WearBasis << "Low";
        }
        {
            DiskInfo d = nvme(-1, -1);
            d.busType = BusUsb;
            d.lifeRemainingPercent = 90;
            QTest::newRow("USB SSD, unknown hours") << d << 54 << "medium" << LimitedBasis << "Low";
        }
        {
            // 97 x (8760 / 3) / 730 = 388, limited to 120. Without the bus check this disk would
            // take the HDD road and get 60.
            DiskInfo d = nvme(-1, 8760);
            d.mediaType = MediaUnknown; // NVMe by bus alone
            d.lifeRemainingPercent = 97;
            QTest::newRow("NVMe bus, unknown media, used 3 %") << d << 120 << "medium" << WearBasis << "Low";
        }
        {
            DiskInfo d = nvme(-1, 20000);
            d.healthScore = 80;
            d.healthLevel = HealthGood;
            QTest::newRow("SSD without wear data takes the HDD road") << d << 36 << "medium" << HddBasis << "Low";
        }

        // HDD indicator road
        QTest::newRow("HDD Good, no defects, 20000 h") << hdd(80, HealthGood, 20000) << 36 << "medium" << HddBasis << "Low";
        // The starting months by level are Excellent 60, Good 36, Warning 12, Critical 3 and 24
        // for a level that is not known.
        QTest::newRow("HDD Warning") << hdd(55, HealthWarning, 20000) << 12 << "medium" << HddBasis << "High";
        QTest::newRow("HDD Excellent, 30001 h") << hdd(95, HealthExcellent, 30001) << 54 << "medium" << HddBasis << "Low";
        QTest::newRow("HDD Excellent, 30000 h: no age penalty")
            << hdd(95, HealthExcellent, 30000) << 60 << "medium" << HddBasis << "Low";
        QTest::newRow("HDD unknown level value") << hdd(80, 7, 1000) << 24 << "medium" << HddBasis << "Medium";
        QTest::newRow("HDD Critical") << hdd(30, HealthCritical, 1000) << 3 << "medium" << HddBasis << "Critical";
        // Above 30000 hours the estimate loses 6 months, above 50000 it loses 12. The two do not
        // add up, so 50001 hours give 48 and not 42.
        QTest::newRow("HDD Excellent, 50000 h: the smaller age penalty")
            << hdd(95, HealthExcellent, 50000) << 54 << "medium" << HddBasis << "Low";
        QTest::newRow("HDD Excellent, 50001 h") << hdd(95, HealthExcellent, 50001) << 48 << "medium" << HddBasis << "Low";
        // Each indicator alone, on both sides of its cap.
        const auto indicatorRow = [](const char* name, int score, int level, const DiskSetup& setUp, int months,
                                     const char* risk) {
            // 1000 hours lie below both age limits, so the months missing from the starting value
            // come from the indicator that setUp changes.
            DiskInfo d = hdd(score, level, 1000);
            setUp(d);
            QTest::newRow(name) << d << months << "medium" << HddBasis << risk;
        };
        // A predicted failure costs 24 months: 60 - 24 = 36.
        indicatorRow("HDD Excellent with predict failure", 95, HealthExcellent,
                     [](DiskInfo& d) { d.predictFailure = true; }, 36, "Critical");
        // Each uncorrectable sector costs 3 months up to 12 sectors, each pending one 2 months up
        // to 12, and each reallocated one 1 month up to 24. Twelve uncorrectable sectors give 60 -
        // 36 = 24, and a thirteenth changes nothing.
        indicatorRow("HDD 12 uncorrectable sectors", 95, HealthExcellent,
                     [](DiskInfo& d) { d.uncorrectableSectors = 12; }, 24, "Medium");
        indicatorRow("HDD 13 uncorrectable sectors: capped at 12", 95, HealthExcellent,
                     [](DiskInfo& d) { d.uncorrectableSectors = 13; }, 24, "Medium");
        indicatorRow("HDD 12 pending sectors", 95, HealthExcellent, [](DiskInfo& d) { d.pendingSectors = 12; }, 36,
                     "High");
        indicatorRow("HDD Good, 13 pending sectors: capped at 12", 80, HealthGood,
                     [](DiskInfo& d) { d.pendingSectors = 13; }, 12, "High");
        indicatorRow("HDD 24 reallocated sectors", 95, HealthExcellent, [](DiskInfo& d) { d.reallocatedSectors = 24; },
                     36, "High");
        indicatorRow("HDD 25 reallocated sectors: capped at 24", 95, HealthExcellent,
                     [](DiskInfo& d) { d.reallocatedSectors = 25; }, 36, "High");
        {
            // The deductions add up: 36 for Good, less 2 for the sectors and 12 for the age, gives
            // 22.
            DiskInfo d = hdd(70, HealthGood, 60000);
            d.reallocatedSectors = 2;
            QTest::newRow("HDD Good, 2 reallocated, 60000 h") << d << 22 << "medium" << HddBasis << "High";
        }
        {
            DiskInfo d = hdd(30, HealthCritical, 1000);
            d.predictFailure = true;
            QTest::newRow("HDD Critical with predict failure") << d << 1 << "medium" << HddBasis << "Critical";
        }
        {
            DiskInfo d = hdd(90, HealthExcellent, 1000);
            d.uncorrectableSectors = 1;
            QTest::newRow("HDD one uncorrectable sector") << d << 57 << "medium" << HddBasis << "Medium";
        }
        {
            DiskInfo d = hdd(90, HealthExcellent, 1000);
            d.pendingSectors = 5;
            QTest::newRow("HDD 5 pending sectors") << d << 50 << "medium" << HddBasis << "High";
        }
        {
            // The capped deductions are 36 + 24 + 24 = 84, more than the 60 to start from, so the
            // result is raised to 1. Multiplying before capping could overflow with counts this
            // large.
            DiskInfo d = hdd(10, HealthExcellent, 1000);
            d.uncorrectableSectors = ~0ULL;
            d.pendingSectors = ~0ULL;
            d.reallocatedSectors = ~0ULL;
            QTest::newRow("HDD huge sector counts are capped") << d << 1 << "medium" << HddBasis << "Critical";
        }
        {
            // Unknown hours bring no age penalty, so the full 60 months remain; the missing SMART
            // support lowers the confidence alone.
            DiskInfo d = hdd(95, HealthExcellent, -1);
            d.smartSupported = false;
            QTest::newRow("HDD without SMART: low confidence") << d << 60 << "low" << HddBasis << "Low";
        }
    }

    void heuristic()
    {
        QFETCH(DiskInfo, disk);
        QFETCH(int, months);
        QFETCH(QString, confidence);
        QFETCH(QString, basis);
        QFETCH(QString, risk);

        const LifespanEstimate e = LifespanEstimator::heuristicEstimate(disk);
        QCOMPARE(e.months, months);
        QCOMPARE(e.confidence, confidence);
        QCOMPARE(e.basis, basis);
        QCOMPARE(e.riskLabel, risk);
        QVERIFY(!e.fromAi);
        QCOMPARE(e.summary, QStringLiteral("Estimated remaining life: ~%1 months (%2 confidence)").arg(months).arg(confidence));
    }

    // The most serious matching reason wins. Critical: up to 3 months, predicted failure or level
    // Critical. High: up to 12 months, level Warning, reallocated or pending sectors. Medium: up
    // to 24 months, a score below 70 or uncorrectable sectors. Otherwise Low.
    void risk_data()
    {
        QTest::addColumn<DiskSetup>("setUp");
        QTest::addColumn<int>("months");
        QTest::addColumn<QString>("risk");

        const DiskSetup healthy = [](DiskInfo&) {};
        QTest::newRow("no estimate counts as 0 months") << healthy << -1 << "Critical";
        QTest::newRow("3 months") << healthy << 3 << "Critical";
        QTest::newRow("4 months") << healthy << 4 << "High";
        QTest::newRow("12 months") << healthy << 12 << "High";
        QTest::newRow("13 months") << healthy << 13 << "Medium";
        QTest::newRow("24 months") << healthy << 24 << "Medium";
        QTest::newRow("25 months") << healthy << 25 << "Low";
        // The explicit DiskSetup is needed because the stream operator stores the type it is
        // given, and a bare lambda would not match the column's type.
        QTest::newRow("score 69") << DiskSetup([](DiskInfo& d) { d.healthScore = 69; }) << 60 << "Medium";
        QTest::newRow("score 70") << DiskSetup([](DiskInfo& d) { d.healthScore = 70; }) << 60 << "Low";
        QTest::newRow("predict failure") << DiskSetup([](DiskInfo& d) { d.predictFailure = true; }) << 60 << "Critical";
        QTest::newRow("level Critical") << DiskSetup([](DiskInfo& d) { d.healthLevel = HealthCritical; }) << 60
                                        << "Critical";
        QTest::newRow("level Warning") << DiskSetup([](DiskInfo& d) { d.healthLevel = HealthWarning; }) << 60 << "High";
        QTest::newRow("reallocated") << DiskSetup([](DiskInfo& d) { d.reallocatedSectors = 1; }) << 60 << "High";
        QTest::newRow("pending") << DiskSetup([](DiskInfo& d) { d.pendingSectors = 1; }) << 60 << "High";
        QTest::newRow("uncorrectable") << DiskSetup([](DiskInfo& d) { d.uncorrectableSectors = 1; }) << 60 << "Medium";
    }

    void risk()
    {
        QFETCH(DiskSetup, setUp);
        QFETCH(int, months);
        QFETCH(QString, risk);

        // This disk is rated Low at 60 months, so any other word comes from the row's months or
        // from its change to the disk.
        DiskInfo disk = hdd(95, HealthExcellent, 1000);
        setUp(disk);
        LifespanEstimate e;
        e.months = months;
        LifespanEstimator::assignRisk(e, disk);
        QCOMPARE(e.riskLabel, risk);
    }

    void confidenceText_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("high") << "high" << "high confidence";
        QTest::newRow("medium") << "medium" << "medium confidence";
        QTest::newRow("low") << "low" << "low confidence";
        // Only high and medium have a wording of their own among these keys; the ai key of a model
        // estimate gets the low wording.
        QTest::newRow("ai") << "ai" << "low confidence";
        QTest::newRow("empty") << "" << "low confidence";
    }

    void confidenceText()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QCOMPARE(LifespanEstimator::confidenceText(key), text);
    }
};

KESTROVA_TEST_CLASS(LifespanRulesTest)
#include "test_lifespanrules.moc"
