/*
 * Pins down how a disk's measurements turn into a score from 0 to 100, a level and a summary text,
 * and how names and sizes are shown. The scorer works in place on a DiskInfo: it starts from 100,
 * takes off points for each finding, limits the result by the remaining SSD life and joins the
 * findings with semicolons. The table rows change one fresh disk each through a small function, so
 * a row states only what differs from a healthy disk. A disk with no health data gets -1 instead
 * of a score.
 */
#include "disk/displaynames.h"
#include "disk/healthscorer.h"
#include "disk/localizedstrings.h"
#include "support/testregistry.h"

#include <functional>

using Mutator = std::function<void(DiskInfo&)>;
// Lets the function type be used as a column of the test table, so that rows can carry code.
Q_DECLARE_METATYPE(Mutator)

class HealthScorerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scoring_data()
    {
        // Each row's function edits a new disk just before it is scored.
        QTest::addColumn<Mutator>("setUp");
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("summary");

        QTest::newRow("no findings") << Mutator([](DiskInfo&) {}) << 100 << 0 << "No critical SMART indicators detected.";
        // A predicted failure costs 40 points: 100 - 40 = 60, which is level 2.
        QTest::newRow("predict failure") << Mutator([](DiskInfo& d) { d.predictFailure = true; }) << 60 << 2
                                         << "The drive's SMART status predicts imminent failure";
        QTest::newRow("3 reallocated capped at 30") << Mutator([](DiskInfo& d) { d.reallocatedSectors = 3; }) << 70 << 1
                                                    << "Reallocated sectors: 3";
        // The largest 64-bit count must still cost just 30 points, and the text must print it in
        // full as an unsigned number.
        QTest::newRow("huge reallocated count") << Mutator([](DiskInfo& d) { d.reallocatedSectors = ~0ULL; }) << 70 << 1
                                                << "Reallocated sectors: 18446744073709551615";
        QTest::newRow("1 pending") << Mutator([](DiskInfo& d) { d.pendingSectors = 1; }) << 85 << 1 << "Pending sectors: 1";
        // Five sectors at 20 points would cost 100, but the limit is 40, so 60 is left.
        QTest::newRow("uncorrectable capped at 40") << Mutator([](DiskInfo& d) { d.uncorrectableSectors = 5; }) << 60 << 2
                                                    << "Uncorrectable sectors: 5";
        // Remaining life is an upper limit for the score, not a deduction: with nothing else
        // wrong, 85% life gives 85.
        QTest::newRow("life 85 caps") << Mutator([](DiskInfo& d) { d.lifeRemainingPercent = 85; }) << 85 << 1
                                      << "Health capped by SSD wear level (SMART): 85%";
        // A limit of 100 lowers nothing, so it is not reported either.
        QTest::newRow("life 100 no finding") << Mutator([](DiskInfo& d) { d.lifeRemainingPercent = 100; }) << 100 << 0
                                             << "No critical SMART indicators detected.";
        QTest::newRow("life 20 caps to 20") << Mutator([](DiskInfo& d) { d.lifeRemainingPercent = 20; }) << 20 << 3
                                            << "Health capped by SSD wear level (SMART): 20%";
        // Below 20 the score falls faster than the life: 19% gives 18 and 10% already gives 0. The
        // finding also changes from a cap to the life remaining.
        QTest::newRow("life 19 keeps falling") << Mutator([](DiskInfo& d) { d.lifeRemainingPercent = 19; }) << 18 << 3
                                               << "SSD life remaining: 19%";
        QTest::newRow("life 10") << Mutator([](DiskInfo& d) { d.lifeRemainingPercent = 10; }) << 0 << 3
                                 << "SSD life remaining: 10%";
        // The flags cost 20 points together, whichever bits are set: 4 and 0x1f both leave 80. The
        // text shows them in hexadecimal.
        QTest::newRow("critical warning 4 hex") << Mutator([](DiskInfo& d) { d.criticalWarning = 4; }) << 80 << 1
                                                << "NVMe critical warning flags: 0x4";
        QTest::newRow("critical warning 0x1f") << Mutator([](DiskInfo& d) { d.criticalWarning = 0x1f; }) << 80 << 1
                                               << "NVMe critical warning flags: 0x1f";
        QTest::newRow("percentage used 90") << Mutator([](DiskInfo& d) { d.percentageUsed = 90; }) << 85 << 1
                                            << "NVMe wear level high: 90% used";
        // Two media errors cost the same 10 points as one; the number shows only in the text.
        QTest::newRow("media errors") << Mutator([](DiskInfo& d) { d.mediaErrors = 2; }) << 90 << 0
                                      << "Media & data integrity errors: 2";
        // Every full three shutdowns cost one point, in whole numbers: 2 / 3 = 0, and a deduction
        // of 0 gives no finding.
        QTest::newRow("2 unsafe shutdowns no finding") << Mutator([](DiskInfo& d) { d.unsafeShutdowns = 2; }) << 100 << 0
                                                       << "No critical SMART indicators detected.";
        QTest::newRow("5 unsafe shutdowns") << Mutator([](DiskInfo& d) { d.unsafeShutdowns = 5; }) << 99 << 0
                                            << "Unsafe shutdowns: 5";
        // 100 / 3 = 33 points, limited to 8, leaves 92.
        QTest::newRow("100 unsafe shutdowns") << Mutator([](DiskInfo& d) { d.unsafeShutdowns = 100; }) << 92 << 0
                                              << "Unsafe shutdowns: 100";
        QTest::newRow("busy time") << Mutator([](DiskInfo& d) { d.controllerBusyMinutes = 20001; }) << 97 << 0
                                   << "High controller busy time";
        QTest::newRow("70 C no threshold") << Mutator([](DiskInfo& d) { d.temperatureC = 70; }) << 85 << 1
                                           << "High temperature: 70 C";
        // Reaching the drive's own threshold costs the same 15 points as the general limit for
        // high temperatures, and only the text differs. The two are not added up.
        QTest::newRow("70 C threshold 68") << Mutator([](DiskInfo& d) { d.temperatureC = 70; d.temperatureThresholdC = 68; })
                                           << 85 << 1 << "Temperature at/above drive threshold (70 C, threshold 68 C)";
        // Below the drive's threshold the general limits still apply, so 60 C costs 5 points.
        QTest::newRow("60 C threshold 70") << Mutator([](DiskInfo& d) { d.temperatureC = 60; d.temperatureThresholdC = 70; })
                                           << 95 << 0 << "Elevated temperature: 60 C";
        // Each term alone: a count below its cap shows the weight, one past it the cap,
        // and every boundary is taken on both sides.
        const auto row = [](const char* name, const Mutator& setUp, int score, int level, const QString& summary) {
            // The summary is a QString, so a row can pass either a literal or the shared text
            // below, and the table column always gets the same type.
            QTest::newRow(name) << setUp << score << level << summary;
        };
        const QString none = QStringLiteral("No critical SMART indicators detected.");
        row("1 reallocated: 10 a sector", [](DiskInfo& d) { d.reallocatedSectors = 1; }, 90, 0, "Reallocated sectors: 1");
        row("2 reallocated", [](DiskInfo& d) { d.reallocatedSectors = 2; }, 80, 1, "Reallocated sectors: 2");
        row("4 reallocated: capped at 30", [](DiskInfo& d) { d.reallocatedSectors = 4; }, 70, 1, "Reallocated sectors: 4");
        row("2 pending: 15 a sector", [](DiskInfo& d) { d.pendingSectors = 2; }, 70, 1, "Pending sectors: 2");
        row("3 pending: capped at 30", [](DiskInfo& d) { d.pendingSectors = 3; }, 70, 1, "Pending sectors: 3");
        row("1 uncorrectable: 20 a sector", [](DiskInfo& d) { d.uncorrectableSectors = 1; }, 80, 1,
            "Uncorrectable sectors: 1");
        row("2 uncorrectable", [](DiskInfo& d) { d.uncorrectableSectors = 2; }, 60, 2, "Uncorrectable sectors: 2");
        row("3 uncorrectable: capped at 40", [](DiskInfo& d) { d.uncorrectableSectors = 3; }, 60, 2,
            "Uncorrectable sectors: 3");
        row("life 99 caps", [](DiskInfo& d) { d.lifeRemainingPercent = 99; }, 99, 0,
            "Health capped by SSD wear level (SMART): 99%");
        row("life 0", [](DiskInfo& d) { d.lifeRemainingPercent = 0; }, 0, 3, "SSD life remaining: 0%");
        // One pending sector already brings the score to 85, so a life of 85 lowers nothing and is
        // not mentioned. The next row, one percent lower, is.
        row("life equal to the score: no cap", [](DiskInfo& d) { d.pendingSectors = 1; d.lifeRemainingPercent = 85; }, 85,
            1, "Pending sectors: 1");
        row("life one below the score caps", [](DiskInfo& d) { d.pendingSectors = 1; d.lifeRemainingPercent = 84; }, 84,
            1, "Pending sectors: 1; Health capped by SSD wear level (SMART): 84%");
        row("critical warning 1", [](DiskInfo& d) { d.criticalWarning = 1; }, 80, 1, "NVMe critical warning flags: 0x1");
        // One below the limit of 90, so nothing is taken off and nothing reported.
        row("percentage used 89", [](DiskInfo& d) { d.percentageUsed = 89; }, 100, 0, none);
        row("1 media error", [](DiskInfo& d) { d.mediaErrors = 1; }, 90, 0, "Media & data integrity errors: 1");
        row("3 unsafe shutdowns: 1 per 3", [](DiskInfo& d) { d.unsafeShutdowns = 3; }, 99, 0, "Unsafe shutdowns: 3");
        row("6 unsafe shutdowns", [](DiskInfo& d) { d.unsafeShutdowns = 6; }, 98, 0, "Unsafe shutdowns: 6");
        // 23 / 3 = 7 is the last step under the limit; 24 / 3 = 8 reaches it, and 27 / 3 = 9 is
        // held at 8.
        row("23 unsafe shutdowns", [](DiskInfo& d) { d.unsafeShutdowns = 23; }, 93, 0, "Unsafe shutdowns: 23");
        row("24 unsafe shutdowns", [](DiskInfo& d) { d.unsafeShutdowns = 24; }, 92, 0, "Unsafe shutdowns: 24");
        row("27 unsafe shutdowns: capped at 8", [](DiskInfo& d) { d.unsafeShutdowns = 27; }, 92, 0, "Unsafe shutdowns: 27");
        // The limit itself is still fine; 20001 in the earlier row is the first value that costs 3
        // points.
        row("busy time 20000: not above", [](DiskInfo& d) { d.controllerBusyMinutes = 20000; }, 100, 0, none);
        // A temperature of -1 means unknown and must not be compared with the threshold as if it
        // were a reading.
        QTest::newRow("unknown temperature with threshold")
            << Mutator([](DiskInfo& d) { d.temperatureC = -1; d.temperatureThresholdC = 70; }) << 100 << 0
            << "No critical SMART indicators detected.";
        // Nothing measured is not scored: no SMART data, health log or failure prediction.
        const int unknown = HealthUnknown;
        const QString noData =
            "No health data could be read from this disk (no SMART data, NVMe health log or failure prediction).";
        // A score of -1 keeps an unread disk apart from a failed one, whose score is 0.
        QTest::newRow("no health data") << Mutator([](DiskInfo& d) { d.smartSupported = false; }) << -1 << unknown
                                        << noData;
        // At 70 C a disk with health data would lose 15 points; here the temperature is ignored
        // and does not even appear in the summary.
        QTest::newRow("temperature alone is no health data")
            << Mutator([](DiskInfo& d) { d.smartSupported = false; d.temperatureC = 70; }) << -1 << unknown << noData;
        // The score stays unknown, but the text gives the reason, since the user can do something
        // about missing rights.
        QTest::newRow("health read refused for lack of rights")
            << Mutator([](DiskInfo& d) { d.smartSupported = false; d.healthReadDenied = true; }) << -1 << unknown
            << "No health data could be read: Kestrova needs to run as root to read SMART data.";
        // An answer about failure prediction is enough to score the disk, even without SMART
        // support. The answer here is that no failure is predicted, so the score is 100.
        QTest::newRow("failure prediction alone is read")
            << Mutator([](DiskInfo& d) { d.smartSupported = false; d.predictFailureRead = true; }) << 100 << 0
            << "No critical SMART indicators detected.";
        // 100 - 40 - 30 - 40 is -10, which becomes 0. The findings come in the scorer's fixed
        // order, pending before uncorrectable, although the row sets them the other way round.
        QTest::newRow("below zero clamps, findings joined")
            << Mutator([](DiskInfo& d) { d.predictFailure = true; d.uncorrectableSectors = 9; d.pendingSectors = 9; })
            << 0 << 3 << "The drive's SMART status predicts imminent failure; Pending sectors: 9; Uncorrectable sectors: 9";
    }
    void scoring()
    {
        QFETCH(Mutator, setUp);
        DiskInfo disk;
        // This has to come before setUp, because the rows for unread disks turn it off again.
        disk.smartSupported = true; // a disk whose health was read, unless the row says otherwise
        setUp(disk);
        HealthScorer::evaluate(disk);
        QTEST(disk.healthScore, "score");
        QTEST(disk.healthLevel, "level");
        QTEST(disk.healthSummary, "summary");
    }

    // The temperature step around 55 and 65 C and the drive's own threshold (none when below 1).
    void temperatureLimits_data()
    {
        QTest::addColumn<int>("temperature");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<int>("score");
        QTest::addColumn<QString>("summary");
        const QString none = QStringLiteral("No critical SMART indicators detected.");
        const auto elevated = [](int t) { return QStringLiteral("Elevated temperature: %1 C").arg(t); };
        const auto high = [](int t) { return QStringLiteral("High temperature: %1 C").arg(t); };
        // The first number is the temperature and the second the threshold, in the order the two
        // arg calls fill the placeholders.
        const auto atThreshold = [](int t, int w) {
            return QStringLiteral("Temperature at/above drive threshold (%1 C, threshold %2 C)").arg(t).arg(w);
        };
        QTest::newRow("54 no threshold") << 54 << -1 << 100 << none;
        QTest::newRow("55 no threshold") << 55 << -1 << 95 << elevated(55);
        QTest::newRow("56 no threshold") << 56 << -1 << 95 << elevated(56);
        QTest::newRow("64 no threshold") << 64 << -1 << 95 << elevated(64);
        QTest::newRow("65 no threshold") << 65 << -1 << 85 << high(65);
        QTest::newRow("66 no threshold") << 66 << -1 << 85 << high(66);
        // If 0 counted as a threshold, 70 C would be reported as above it. The next row shows the
        // same at 0 C, where equal values would otherwise cost 15 points.
        QTest::newRow("70 threshold 0 is none") << 70 << 0 << 85 << high(70);
        QTest::newRow("0 threshold 0 is none") << 0 << 0 << 100 << none;
        QTest::newRow("49 below threshold 50") << 49 << 50 << 100 << none;
        // A drive with a low threshold loses the full 15 points at 50 C, although the general
        // limits begin only at 55. One degree less costs nothing.
        QTest::newRow("50 at threshold 50") << 50 << 50 << 85 << atThreshold(50, 50);
        QTest::newRow("51 above threshold 50") << 51 << 50 << 85 << atThreshold(51, 50);
        // One degree decides between 5 points for a general elevated temperature and 15 for
        // reaching the drive's threshold.
        QTest::newRow("59 below threshold 60") << 59 << 60 << 95 << elevated(59);
        QTest::newRow("60 at threshold 60") << 60 << 60 << 85 << atThreshold(60, 60);
        QTest::newRow("69 below threshold 70") << 69 << 70 << 85 << high(69);
        QTest::newRow("70 at threshold 70") << 70 << 70 << 85 << atThreshold(70, 70);
        // Far above both limits the cost is still 15 points, with a single finding.
        QTest::newRow("90 above threshold 70") << 90 << 70 << 85 << atThreshold(90, 70);
    }
    void temperatureLimits()
    {
        QFETCH(int, temperature);
        QFETCH(int, threshold);
        DiskInfo disk;
        disk.smartSupported = true;
        disk.temperatureC = temperature;
        disk.temperatureThresholdC = threshold;
        HealthScorer::evaluate(disk);
        QTEST(disk.healthScore, "score");
        QTEST(disk.healthSummary, "summary");
    }

    void scoreNeverRisesAsLifeFalls()
    {
        // Starts above the highest possible score, so the first comparison, at life 100, holds.
        int previous = 101;
        for (int life = 100; life >= 0; --life) {
            // A new disk for each step keeps the result of one evaluation from entering the next.
            DiskInfo disk;
            disk.smartSupported = true;
            disk.lifeRemainingPercent = life;
            HealthScorer::evaluate(disk);
            // Guards the change of rule at 20%: life 20 gives 20 and life 19 gives 18. If the
            // lower rule started higher than the upper one ended, a more worn disk would look
            // healthier.
            QVERIFY2(disk.healthScore <= previous, qPrintable(QStringLiteral("life %1").arg(life)));
            previous = disk.healthScore;
        }
    }

    void levelBoundaries()
    {
        // Each pair takes the lowest score of a level and the one just below it: level 0 starts at
        // 90, level 1 at 70 and level 2 at 40; anything lower is level 3.
        QCOMPARE(HealthScorer::levelForScore(90), 0);
        QCOMPARE(HealthScorer::levelForScore(89), 1);
        QCOMPARE(HealthScorer::levelForScore(70), 1);
        QCOMPARE(HealthScorer::levelForScore(69), 2);
        QCOMPARE(HealthScorer::levelForScore(40), 2);
        QCOMPARE(HealthScorer::levelForScore(39), 3);
    }

    void names()
    {
        // KB is the smallest unit, even for zero bytes.
        QCOMPARE(formatBytes(0), QStringLiteral("0.00 KB"));
        QCOMPARE(formatBytes(1536), QStringLiteral("1.50 KB"));
        // Units step by 1024 and change exactly at the boundary, so this is 1.00 MB and not
        // 1024.00 KB.
        QCOMPARE(formatBytes(1ULL << 20), QStringLiteral("1.00 MB"));
        // 500107862016 / 1024 / 1024 / 1024 is about 465.76, so a disk sold as 500 GB shows a
        // smaller number.
        QCOMPARE(formatBytes(500107862016ULL), QStringLiteral("465.76 GB"));
        QCOMPARE(formatBytes(1ULL << 40), QStringLiteral("1.00 TB"));
        QCOMPARE(busTypeName(2), QStringLiteral("NVMe"));
        // Numbers without a known name give Unknown instead of failing; the level -1 of an
        // unscored disk below is handled the same way.
        QCOMPARE(busTypeName(9), QStringLiteral("Unknown"));
        QCOMPARE(mediaTypeName(MediaSsd), QStringLiteral("SSD"));
        QCOMPARE(mediaTypeName(MediaUnknown), QStringLiteral("Unknown"));
        QCOMPARE(healthLevelName(3), QStringLiteral("Critical"));
        QCOMPARE(healthLevelName(-1), QStringLiteral("Unknown"));
        // For attribute 200 the name passed in is returned unchanged, so two different names for
        // one id both survive. Id 9004 with an empty name gets its text from the function.
        QCOMPARE(LocalizedStrings::attributeName(200, QStringLiteral("Attribute 200")), QStringLiteral("Attribute 200"));
        QCOMPARE(LocalizedStrings::attributeName(200, QStringLiteral("Multi-Zone Error Rate")), QStringLiteral("Multi-Zone Error Rate"));
        QCOMPARE(LocalizedStrings::attributeName(9004, QString()), QStringLiteral("Power-On Hours"));
        QCOMPARE(LocalizedStrings::severityText(QStringLiteral("Critical")), QStringLiteral("Critical"));
        // Text that is not recognised comes back as it was, here in lower case, so an unfamiliar
        // severity or alert type is still shown.
        QCOMPARE(LocalizedStrings::severityText(QStringLiteral("info")), QStringLiteral("info"));
        QCOMPARE(LocalizedStrings::alertTypeText(QStringLiteral("windows_disk_event")), QStringLiteral("Kernel Disk Event"));
        QCOMPARE(LocalizedStrings::alertTypeText(QStringLiteral("other")), QStringLiteral("other"));
    }
};

KESTROVA_TEST_CLASS(HealthScorerTest)
#include "test_healthscorer.moc"
