/*
 * Checks how per-disk preferences go into QSettings and come back, and how a pair of temperature
 * thresholds is worked out from them. Tests either save and load through the preference functions
 * or plant raw entries under the diskPrefs group to see how the loader takes them. Stored numbers
 * come back as they were saved, because limits are applied only when the effective thresholds are
 * asked for. The disk key is encoded before it becomes a group name.
 */
#include "app/prefs/diskprefs.h"
#include "support/tempsettingsstore.h"
#include "support/testregistry.h"

#include <QSettings>

class DiskPrefsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TempStore> temp;

private Q_SLOTS:
    // Several tests save under the same key, WD-123, so each one needs a store that holds nothing
    // from the test before.
    void init() { temp = std::make_unique<testsupport::TempStore>(); }
    void cleanup() { temp.reset(); }

    void missingGroupGivesDefaults()
    {
        const DiskPrefs prefs = loadDiskPrefs("WD-123");
        QCOMPARE(prefs.showInMainWindow, true);
        QCOMPARE(prefs.showTrayTemperatureIcon, true);
        QCOMPARE(prefs.useCustomTempThresholds, false);
        QCOMPARE(prefs.yellowTempC, 43);
        QCOMPARE(prefs.redTempC, 50);
        QVERIFY(prefs.smartRawOffsets.isEmpty());
        // With custom thresholds off, the pair passed in is the answer; the default 43 and 50 stay
        // out of it.
        const TempThresholds t = effectiveTempThresholds("WD-123", 60, 70);
        QCOMPARE(t.warningC, 60);
        QCOMPARE(t.criticalC, 70);
        QCOMPARE(t.custom, false);
    }

    void saveKeepsOnlyNonZeroOffsets()
    {
        DiskPrefs prefs;
        // This offset for attribute 9 is missing from the second save. The later check of the keys
        // shows that saving replaces the whole offset group and does not merge into it.
        prefs.smartRawOffsets = {{9, 100}};
        saveDiskPrefs("WD-123", prefs);
        prefs.showInMainWindow = false;
        prefs.useCustomTempThresholds = true;
        prefs.yellowTempC = 200; // stored unclamped
        // The zero for 197 is not written at all, and -4000000000 is outside the 32-bit range, so
        // offsets have to stay 64-bit both ways.
        prefs.smartRawOffsets = {{5, 3}, {197, 0}, {1, -4000000000LL}};
        saveDiskPrefs("WD-123", prefs);

        QSettings store;
        store.beginGroup("diskPrefs/WD-123/smartRawOffsets");
        const QStringList offsetKeys = store.childKeys();
        QCOMPARE(QSet<QString>(offsetKeys.begin(), offsetKeys.end()), QSet<QString>({"5", "1"}));
        store.endGroup();
        const DiskPrefs loaded = loadDiskPrefs("WD-123");
        QCOMPARE(loaded.showInMainWindow, false);
        QCOMPARE(loaded.yellowTempC, 200);
        QCOMPARE(loaded.smartRawOffsets, (QHash<int, qint64>{{5, 3}, {1, -4000000000LL}}));
    }

    void oddOffsetKeys()
    {
        {
            QSettings store;
            store.setValue("diskPrefs/D1/smartRawOffsets/abc", 5);
            store.setValue("diskPrefs/D1/smartRawOffsets/12", "lots");
            store.setValue("diskPrefs/D1/smartRawOffsets/194", 7);
        }
        // The key abc is no attribute number and is skipped. The key 12 is one, so it stays, with
        // 0 for the text that does not convert.
        QCOMPARE(loadDiskPrefs("D1").smartRawOffsets, (QHash<int, qint64>{{12, 0}, {194, 7}}));
    }

    void effectivePair_data()
    {
        QTest::addColumn<bool>("custom");
        QTest::addColumn<int>("yellow");
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("warning");
        QTest::addColumn<int>("critical");
        QTest::newRow("as set") << true << 43 << 50 << 43 << 50;
        // Yellow is held to 20..100 first, then red to yellow + 1..110. Here 15 becomes 20, and 18
        // becomes 21.
        QTest::newRow("too low") << true << 15 << 18 << 20 << 21;
        QTest::newRow("too high") << true << 120 << 200 << 100 << 110;
        QTest::newRow("red below yellow") << true << 60 << 55 << 60 << 61;
        QTest::newRow("both 100") << true << 100 << 100 << 100 << 101;
        QTest::newRow("not custom") << false << 500 << -3 << 60 << 70;
    }
    void effectivePair()
    {
        QFETCH(bool, custom);
        QFETCH(int, yellow);
        QFETCH(int, red);
        DiskPrefs prefs;
        prefs.useCustomTempThresholds = custom;
        prefs.yellowTempC = yellow;
        prefs.redTempC = red;
        saveDiskPrefs("S/N 1", prefs);
        const TempThresholds t = effectiveTempThresholds("S/N 1", 60, 70);
        QTEST(t.warningC, "warning");
        QTEST(t.criticalC, "critical");
        QCOMPARE(t.custom, custom);
    }

    // A serial is device text: its separators must not lead into another disk's group.
    void separatorsInKeysStayInTheirOwnGroup()
    {
        DiskPrefs mine;
        mine.showInMainWindow = false;
        // Taken as a plain path, this key would reach into the group of disk ABC.
        saveDiskPrefs("ABC/showInMainWindow", mine);
        saveDiskPrefs("..\\XYZ", mine);
        QCOMPARE(loadDiskPrefs("ABC").showInMainWindow, true);
        QCOMPARE(loadDiskPrefs("XYZ").showInMainWindow, true);
        QCOMPARE(loadDiskPrefs("ABC/showInMainWindow").showInMainWindow, false);
        QCOMPARE(loadDiskPrefs("..\\XYZ").showInMainWindow, false);
        QCOMPARE(diskPrefsGroup("ABC/showInMainWindow"), "diskPrefs/ABC%2FshowInMainWindow");
        QCOMPARE(diskPrefsGroup("WD-1"), "diskPrefs/WD-1");

        // The encoded form of one key is never another key's plain form.
        DiskPrefs other;
        other.redTempC = 77;
        // The percent sign is encoded as well, so this key cannot meet the encoded form of A/B,
        // which still reads the default 50.
        saveDiskPrefs("A%2FB", other);
        QCOMPARE(loadDiskPrefs("A/B").redTempC, 50);
        QCOMPARE(loadDiskPrefs("A%2FB").redTempC, 77);
    }

    void plainKeysWrittenEarlierStillLoad()
    {
        {
            QSettings store;
            store.setValue("diskPrefs/WD-OLD/showTrayTemperatureIcon", false);
            store.setValue("diskPrefs/50%/redTempC", 66); // before "%" was encoded
        }
        QCOMPARE(loadDiskPrefs("WD-OLD").showTrayTemperatureIcon, false);
        QCOMPARE(loadDiskPrefs("50%").redTempC, 66);
        DiskPrefs updated = loadDiskPrefs("50%");
        updated.redTempC = 67;
        // After this save both the plain entry with 66 and the new value may exist; loading has to
        // prefer 67.
        saveDiskPrefs("50%", updated);
        QCOMPARE(loadDiskPrefs("50%").redTempC, 67);
    }
};

KESTROVA_TEST_CLASS(DiskPrefsTest)
#include "test_diskprefs.moc"
