/*
 * Drives the two per-disk dialogs through their child widgets, with no call to show() or exec().
 * Each test builds a dialog on the stack from a DiskBuilder disk and a DiskPrefs, finds its boxes
 * by object name or table cell, and compares what they show. Tests of storing then click OK and
 * read result() and prefs(), so prefs() is checked after the click. The helpers at the top do the
 * lookups and build disks with known attribute rows.
 */
#include "support/diskbuilder.h"
#include "support/testregistry.h"

#include "views/disktempthresholddialog.h"
#include "views/smartcalibrationdialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

using testsupport::DiskBuilder;

namespace {

// A failed QVERIFY returns from this helper only, not from the calling test, which goes on to its
// own comparisons.
void press(QDialog& dialog, QDialogButtonBox::StandardButton which)
{
    auto* box = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(box);
    box->button(which)->click();
}

// The lookup is by object name, so renaming a spin box in the dialog makes this return null.
QSpinBox* spin(QDialog& dialog, const char* name)
{
    return dialog.findChild<QSpinBox*>(QLatin1String(name));
}

// Ids are taken as given, in order and with duplicates, so the position in the list is the table
// row that the tests address.
DiskInfo diskWithAttributes(const QList<int>& ids)
{
    DiskInfo disk = DiskBuilder(2).model(QStringLiteral("  WDC WD40EFRX  "));
    for (int id : ids) {
        SmartAttribute attribute;
        attribute.id = id;
        attribute.name = QStringLiteral("Attribute %1").arg(id);
        // Ten times the id keeps the raw value distinct from the id: attribute 9 gets 90.
        attribute.raw = quint64(id) * 10;
        disk.attributes << attribute;
    }
    return disk;
}

// The offset sits in column 3 as a cell widget, not as an item, so table->item() would not reach
// it.
QSpinBox* offsetSpin(QDialog& dialog, int row)
{
    auto* table = dialog.findChild<QTableWidget*>();
    return table ? qobject_cast<QSpinBox*>(table->cellWidget(row, 3)) : nullptr;
}

} // namespace

// The two per-disk dialogs edit a copy of the disk's preferences: the threshold
// dialog keeps red above a rising yellow, the calibration dialog keeps only the
// non-zero offsets of the attributes the disk reports.
class DiskDialogsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs this with the test below by the _data suffix and runs that once for each row.
    // The first three columns go into the prefs, the last two are what the boxes must show.
    void thresholdDialogOpensWithTheEffectivePair_data()
    {
        QTest::addColumn<bool>("custom");
        QTest::addColumn<int>("yellow");
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("shownYellow");
        QTest::addColumn<int>("shownRed");
        // Off: the global pair 60/70 and the disable box ticked.
        QTest::newRow("global pair") << false << 43 << 50 << 60 << 70;
        QTest::newRow("custom pair") << true << 45 << 55 << 45 << 55;
        // Red opens at least one above yellow.
        QTest::newRow("red below yellow") << true << 50 << 45 << 50 << 51;
        // Each box clamps to its own range.
        QTest::newRow("out of range") << true << 5 << 200 << 20 << 110;
    }
    // A default AlertConfig supplies the global pair, which is why the first row expects 60/70
    // although 43/50 is stored.
    void thresholdDialogOpensWithTheEffectivePair()
    {
        QFETCH(bool, custom);
        QFETCH(int, yellow);
        QFETCH(int, red);
        DiskPrefs prefs;
        prefs.useCustomTempThresholds = custom;
        prefs.yellowTempC = yellow;
        prefs.redTempC = red;
        DiskTempThresholdDialog dialog(DiskBuilder(1).model(QStringLiteral("ST4000")), prefs, AlertConfig());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Custom Temperature Thresholds"));
        // QTEST reads the expected value from the named column of the current row, so these two
        // columns need no QFETCH.
        QTEST(spin(dialog, "yellowSpin")->value(), "shownYellow");
        QTEST(spin(dialog, "redSpin")->value(), "shownRed");
        auto* disable = dialog.findChild<QCheckBox*>(QStringLiteral("disableCheck"));
        // The box is worded as a negative: ticked means custom thresholds are off, hence the
        // inversion.
        QCOMPARE(disable->isChecked(), !custom);
        QCOMPARE(spin(dialog, "yellowSpin")->isEnabled(), custom);
        QCOMPARE(spin(dialog, "redSpin")->isEnabled(), custom);
    }

    // OK writes the shown values even while the boxes are disabled, so 43/50 comes back as 60/70
    // with the flag still false.
    void okWithoutChangesStoresTheShownPair()
    {
        DiskPrefs prefs; // custom off, 43/50 stored
        // This dialog has no box for offsets. Building the result from a fresh DiskPrefs would
        // lose the entry, and value(5) would give 0.
        prefs.smartRawOffsets.insert(5, 3);
        DiskTempThresholdDialog dialog(DiskBuilder(0), prefs, AlertConfig());
        press(dialog, QDialogButtonBox::Ok);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.prefs().useCustomTempThresholds, false);
        QCOMPARE(dialog.prefs().yellowTempC, 60);
        QCOMPARE(dialog.prefs().redTempC, 70);
        QCOMPARE(dialog.prefs().smartRawOffsets.value(5), 3); // passes through
    }

    // The steps build on each other, so their order matters. setValue() emits valueChanged at
    // once, so red can be read straight after it without an event loop.
    void raisingYellowPushesRedButLoweringDoesNot()
    {
        DiskPrefs prefs;
        prefs.useCustomTempThresholds = true;
        prefs.yellowTempC = 50;
        prefs.redTempC = 90;
        DiskTempThresholdDialog dialog(DiskBuilder(0), prefs, AlertConfig());
        QSpinBox* yellow = spin(dialog, "yellowSpin");
        QSpinBox* red = spin(dialog, "redSpin");
        yellow->setValue(70);
        QCOMPARE(red->value(), 90);
        yellow->setValue(89); // one below red: red stays
        QCOMPARE(red->value(), 90);
        yellow->setValue(90); // equal to red: red moves one above
        QCOMPARE(red->value(), 91);
        yellow->setValue(95);
        QCOMPARE(red->value(), 96);
        // A push is not undone: red stays at the 96 it was moved to and does not return to 90.
        yellow->setValue(40);
        QCOMPARE(red->value(), 96);
        // Red alone may go below yellow + 1 (down to its minimum).
        red->setValue(21);
        QCOMPARE(red->value(), 21);
        // OK stores the pair as shown, here 40/21. The one-degree gap is applied on opening and
        // when yellow rises, not on storing.
        press(dialog, QDialogButtonBox::Ok);
        QCOMPARE(dialog.prefs().yellowTempC, 40);
        QCOMPARE(dialog.prefs().redTempC, 21);
        QCOMPARE(dialog.prefs().useCustomTempThresholds, true);
    }

    // Default prefs have custom thresholds off, so the dialog starts with the box ticked and
    // unticking it is a real change.
    void disableBoxSwitchesTheSpinBoxesAndIsStored()
    {
        DiskTempThresholdDialog dialog(DiskBuilder(0), DiskPrefs(), AlertConfig());
        auto* disable = dialog.findChild<QCheckBox*>(QStringLiteral("disableCheck"));
        disable->setChecked(false);
        QVERIFY(spin(dialog, "yellowSpin")->isEnabled());
        spin(dialog, "yellowSpin")->setValue(48);
        press(dialog, QDialogButtonBox::Ok);
        QCOMPARE(dialog.prefs().useCustomTempThresholds, true);
        QCOMPARE(dialog.prefs().yellowTempC, 48);
    }

    void cancelRejects()
    {
        DiskTempThresholdDialog thresholds(DiskBuilder(0), DiskPrefs(), AlertConfig());
        press(thresholds, QDialogButtonBox::Cancel);
        QCOMPARE(thresholds.result(), int(QDialog::Rejected));
        SmartCalibrationDialog calibration(diskWithAttributes({5}), DiskPrefs());
        press(calibration, QDialogButtonBox::Cancel);
        QCOMPARE(calibration.result(), int(QDialog::Rejected));
    }

    // A model of blanks only and a disk with no model set must both give the fallback text.
    void emptyModelShowsUnknownDrive()
    {
        DiskTempThresholdDialog thresholds(DiskBuilder(3).model(QStringLiteral("   ")), DiskPrefs(), AlertConfig());
        SmartCalibrationDialog calibration(DiskBuilder(3), DiskPrefs());
        // The casts give the braced list a single element type; with two different dialog pointers
        // it could not be deduced.
        for (QDialog* dialog : {static_cast<QDialog*>(&thresholds), static_cast<QDialog*>(&calibration)}) {
            bool found = false;
            for (const QLabel* label : dialog->findChildren<QLabel*>())
                found = found || label->text().contains(QStringLiteral("Unknown drive"));
            QVERIFY2(found, qPrintable(dialog->windowTitle()));
        }
        // Relies on the caption being the first label found, so a label created ahead of it would
        // break these checks.
        const QLabel* caption = thresholds.findChildren<QLabel*>().first();
        QCOMPARE(caption->text(), QStringLiteral("Disk 3\nUnknown drive"));
        // With its device file the disk is named as Linux names it.
        DiskTempThresholdDialog named(DiskBuilder(3).deviceNode("/dev/sdc").model("WDC WD40"), DiskPrefs(), AlertConfig());
        QCOMPARE(named.findChildren<QLabel*>().first()->text(), QStringLiteral("sdc\nWDC WD40"));
        SmartCalibrationDialog namedCalibration(DiskBuilder(3).deviceNode("/dev/sdc").model("WDC WD40"), DiskPrefs());
        // The calibration caption goes on after the line break, so only its start is compared.
        QVERIFY(namedCalibration.findChildren<QLabel*>().first()->text().startsWith(QStringLiteral("sdc — WDC WD40\n")));
        QVERIFY(calibration.findChildren<QLabel*>().first()->text().startsWith(QStringLiteral("Disk 3 — Unknown drive\n")));
    }

    void calibrationTableListsEveryAttribute()
    {
        DiskPrefs prefs;
        prefs.smartRawOffsets.insert(9, -4);
        SmartCalibrationDialog dialog(diskWithAttributes({5, 9, 194}), prefs);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("SMART Raw Value Calibration"));
        auto* table = dialog.findChild<QTableWidget*>();
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->columnCount(), 4);
        QCOMPARE(table->item(1, 0)->text(), QStringLiteral("9"));
        // The raw column shows the disk's own value: 90, not 86, despite the stored offset of -4.
        QCOMPARE(table->item(1, 2)->text(), QStringLiteral("90"));
        QCOMPARE(offsetSpin(dialog, 0)->value(), 0);
        QCOMPARE(offsetSpin(dialog, 1)->value(), -4);
        QCOMPARE(offsetSpin(dialog, 1)->minimum(), -1000000000);
        QCOMPARE(offsetSpin(dialog, 1)->maximum(), 1000000000);
    }

    // The result is rebuilt from the table rows, not merged into the old hash, so an id without a
    // row cannot survive.
    void calibrationKeepsOnlyNonZeroOffsetsOfReportedAttributes()
    {
        DiskPrefs prefs;
        prefs.smartRawOffsets.insert(5, 7);
        prefs.smartRawOffsets.insert(197, 3);              // no longer reported: dropped
        // Needs 64 bits. Narrowed to a 32-bit int before clamping, it would typically wrap to
        // 705032704, which is within the limits and would fail the comparison below.
        prefs.smartRawOffsets.insert(9, qint64(5000000000)); // beyond the box: kept at the limit
        SmartCalibrationDialog dialog(diskWithAttributes({5, 9, 194}), prefs);
        offsetSpin(dialog, 0)->setValue(0); // cleared: stores nothing
        offsetSpin(dialog, 2)->setValue(-12);
        press(dialog, QDialogButtonBox::Ok);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const QHash<int, qint64> expected{{9, 1000000000}, {194, -12}};
        // Comparing whole hashes also catches extra keys, such as 5 stored with a value of 0.
        QCOMPARE(dialog.prefs().smartRawOffsets, expected);
    }

    // Row 0 gets a non-zero offset, so its absence from the result is due to id 0 alone. Rows 1
    // and 2 share id 5, and the 2 from the lower row replaces the 1.
    void laterRowOfTheSameIdWinsAndIdZeroIsSkipped()
    {
        SmartCalibrationDialog dialog(diskWithAttributes({0, 5, 5}), DiskPrefs());
        offsetSpin(dialog, 0)->setValue(99);
        offsetSpin(dialog, 1)->setValue(1);
        offsetSpin(dialog, 2)->setValue(2);
        press(dialog, QDialogButtonBox::Ok);
        const QHash<int, qint64> expected{{5, 2}};
        QCOMPARE(dialog.prefs().smartRawOffsets, expected);
    }
};

// The .moc include after this is needed because a Q_OBJECT class is defined in a .cpp file; its
// meta-object code is what lets Qt Test find the private slots.
KESTROVA_TEST_CLASS(DiskDialogsTest)
#include "test_diskdialogs.moc"
