/*
 * Checks how controls of the settings dialog act on each other and what survives into storage when
 * they are greyed out. Each test builds a SettingsDialog from an AppSettings record and a disk
 * list, changes a box, and looks at the dependent widgets. The draft then comes back through
 * settings(), while the disk table's ticks go through applyDiskTablePreferences() and are read
 * again with loadDiskPrefs(). The per-test DialogEnvironment has to exist before the dialog is
 * built, and stored preferences have to be saved before it too, because the table shows what is
 * stored at that moment.
 */
#include "app/history/historydatabase.h"
#include "app/prefs/diskprefs.h"
#include "settingsfixture.h"
#include "support/testregistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

using namespace settingstest;
using testsupport::DiskBuilder;

namespace {

// A partially checked item counts as not checked.
bool checked(const QTableWidgetItem* item)
{
    return item->checkState() == Qt::Checked;
}

// Reads the item's own flag, so a single cell can be greyed out while its table stays enabled.
bool enabled(const QTableWidgetItem* item)
{
    return item->flags().testFlag(Qt::ItemIsEnabled);
}

} // namespace

class SettingsCouplingTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DialogEnvironment> env;

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each test function, so a dialog that is local to a
    // test is gone before its environment is.
    void init() { env = std::make_unique<DialogEnvironment>(); }
    void cleanup() { env.reset(); }

    void driveTableCells()
    {
        // Edge cases in three rows: a serial padded with blanks, a disk with neither device node
        // nor usable model, serial or temperature, and a disk whose size and temperature are both
        // zero.
        const QList<DiskInfo> disks = {
            DiskBuilder(2).deviceNode("/dev/sda").model("ST4000DM004").serial("  ZFN0AAA1 ").size(4000787030016).temperature(38),
            DiskBuilder(5).model("   ").serial("N/A").size(64023257088).temperature(-1),
            DiskBuilder(7).model("Virtual Disk").serial("VD1").size(0).temperature(0)};
        SettingsDialog dialog(AppSettings(), disks);
        QTableWidget* table = dialog.diskTable();
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->columnCount(), 5);
        QStringList headers;
        for (int c = 0; c < 5; ++c)
            headers << table->horizontalHeaderItem(c)->text();
        QCOMPARE(headers, QStringList({"Monitor", "Disk", "Name (size)", "Temperature", "Tray icon"}));
        // Disks go by their device names, or by their numbers without one.
        const QList<QStringList> texts = {{"sda", "ST4000DM004 (4001 GB)", "38 °C"},
                                          {"Disk 5", "Unknown drive", "N/A"},
                                          {"Disk 7", "Virtual Disk", "0 °C"}};
        // The first serial is trimmed. "N/A" is not taken as a serial, so disk 5 gets a key made
        // of its number and its model, whose three blanks are kept as they are. Trimming them
        // would change the key.
        const QStringList keys = {"ZFN0AAA1", "pd5_   ", "VD1"};
        for (int row = 0; row < 3; ++row) {
            // 4000787030016 bytes are 4000.787 GB and round to 4001. A size of 0 drops the
            // brackets, and so does a blank model, although disk 5 has a size. A temperature of -1
            // means no reading, while 0 is a real one.
            QCOMPARE(QStringList({table->item(row, 1)->text(), table->item(row, 2)->text(), table->item(row, 3)->text()}),
                     texts.at(row));
            // The key travels in the Monitor cell, since applyDiskTablePreferences() is handed
            // nothing but the table.
            QCOMPARE(table->item(row, 0)->data(Qt::UserRole).toString(), keys.at(row));
            // Nothing is stored for these disks, so both boxes show their defaults.
            QVERIFY(checked(table->item(row, 0)) && checked(table->item(row, 4)));
        }
        // This blocks typing into cells, but the check boxes can still be toggled.
        QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    }

    // Monitor and Tray icon are coupled in the table; after OK the tray icon is
    // stored only for a monitored disk, and the other preferences stay as stored.
    void monitorAndTrayIconColumns()
    {
        const QList<DiskInfo> disks = twoDisks();
        const QString hiddenKey = HistoryDatabase::diskKey(disks.at(0));
        const QString shownKey = HistoryDatabase::diskKey(disks.at(1));
        DiskPrefs hidden;
        // A combination the table itself does not allow: the tray icon on for a disk that is not
        // monitored.
        hidden.showInMainWindow = false;
        hidden.showTrayTemperatureIcon = true;
        // These values have no column in the table. They show that storing changes the two flags
        // inside the existing record instead of writing a new one.
        hidden.useCustomTempThresholds = true;
        hidden.yellowTempC = 47;
        hidden.smartRawOffsets.insert(5, -3);
        saveDiskPrefs(hiddenKey, hidden);

        SettingsDialog dialog(AppSettings(), disks);
        QTableWidget* table = dialog.diskTable();
        QVERIFY(!checked(table->item(0, 0)));
        // The stored tick is still displayed, only greyed out. It is cleared when the table is
        // applied, not when it is opened.
        QVERIFY(checked(table->item(0, 4)) && !enabled(table->item(0, 4)));

        // Setting the state in code emits the same itemChanged signal as a click, so the coupling
        // runs here.
        table->item(1, 0)->setCheckState(Qt::Unchecked);
        QVERIFY(!checked(table->item(1, 4)) && !enabled(table->item(1, 4)));
        // Ticking Monitor again makes the tray box available but does not bring its tick back.
        table->item(1, 0)->setCheckState(Qt::Checked);
        QVERIFY(!checked(table->item(1, 4)) && enabled(table->item(1, 4)));

        applyDiskTablePreferences(table);
        const DiskPrefs hiddenAfter = loadDiskPrefs(hiddenKey);
        QVERIFY(!hiddenAfter.showInMainWindow && !hiddenAfter.showTrayTemperatureIcon);
        QVERIFY(hiddenAfter.useCustomTempThresholds);
        QCOMPARE(hiddenAfter.yellowTempC, 47);
        // value() gives 0 for a missing key, so -3 proves that the entry itself survived.
        QCOMPARE(hiddenAfter.smartRawOffsets.value(5), qint64(-3));
        const DiskPrefs shownAfter = loadDiskPrefs(shownKey);
        QVERIFY(shownAfter.showInMainWindow && !shownAfter.showTrayTemperatureIcon);
    }

    void monitorOnlyBoxFollowsStartBox()
    {
        SettingsDialog dialog(AppSettings(), {});
        auto* start = child<QCheckBox>(&dialog, "startWithWindowsCheck");
        auto* monitorOnly = child<QCheckBox>(&dialog, "monitorOnlyCheck");
        QVERIFY(!start->isChecked() && !monitorOnly->isEnabled());
        // The link has to work in both directions, so the box is ticked and then unticked.
        start->setChecked(true);
        QVERIFY(monitorOnly->isEnabled());
        start->setChecked(false);
        QVERIFY(!monitorOnly->isEnabled());
    }

    // "Send e-mail alerts" greys out exactly the fourteen account widgets; their
    // values are still read back.
    void emailWidgetsFollowSendEmailAlerts()
    {
        AppSettings stored;
        // Starts with e-mail on, so that the widgets are enabled and the later greying is a
        // visible change.
        stored.email.enabled = true;
        SettingsDialog dialog(stored, {});
        const QList<QWidget*> greyed = {
            child<QComboBox>(&dialog, "reportTypeCombo"),    child<QCheckBox>(&dialog, "alertsOnlyProblemDisksCheck"),
            child<QLineEdit>(&dialog, "senderNameEdit"),     child<QLineEdit>(&dialog, "senderEmailEdit"),
            child<QLineEdit>(&dialog, "smtpHostEdit"),       child<QSpinBox>(&dialog, "smtpPortSpin"),
            child<QLineEdit>(&dialog, "smtpUsernameEdit"),   child<QLineEdit>(&dialog, "smtpPasswordEdit"),
            child<QLineEdit>(&dialog, "recipientEdit"),      child<QLineEdit>(&dialog, "ccEdit"),
            child<QLineEdit>(&dialog, "bccEdit"),            child<QCheckBox>(&dialog, "useSslCheck"),
            child<QCheckBox>(&dialog, "useTlsCheck"),        child<QPushButton>(&dialog, "testEmailButton")};
        // These four stay usable with alerts off, as the status report has its own switch and
        // button.
        const QList<QWidget*> neverGreyed = {
            child<QCheckBox>(&dialog, "emailEnabledCheck"), child<QCheckBox>(&dialog, "scheduledStatusReportCheck"),
            child<QSpinBox>(&dialog, "statusMinIntervalSpin"), child<QPushButton>(&dialog, "sendStatusReportNowButton")};
        // The object name is passed along so that a failure tells which widget of the list it was.
        for (QWidget* widget : greyed + neverGreyed)
            QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));

        // Ticked while still enabled. The next step greys it out, and settings() has to return the
        // tick all the same.
        child<QCheckBox>(&dialog, "alertsOnlyProblemDisksCheck")->setChecked(true);
        child<QCheckBox>(&dialog, "emailEnabledCheck")->setChecked(false);
        for (QWidget* widget : greyed)
            QVERIFY2(!widget->isEnabled(), qPrintable(widget->objectName()));
        for (QWidget* widget : neverGreyed)
            QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
        const AppSettings read = dialog.settings();
        QVERIFY(!read.email.enabled);
        QVERIFY(read.alertsOnlyProblemDisks && read.detailedHtmlReport);

        child<QCheckBox>(&dialog, "emailEnabledCheck")->setChecked(true);
        for (QWidget* widget : greyed)
            QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));

        // A second dialog covers the state set while building, where no click on the box has
        // happened yet.
        SettingsDialog off(AppSettings(), {}); // e-mail off from the start
        QVERIFY(!child<QPushButton>(&off, "testEmailButton")->isEnabled());
        QVERIFY(child<QPushButton>(&off, "sendStatusReportNowButton")->isEnabled());
    }

    void webhookRowsFollowTheEnableBox()
    {
        SettingsDialog dialog(AppSettings(), {});
        const QList<QWidget*> rows = {child<QLineEdit>(&dialog, "webhookUrlEdit"),
                                      child<QComboBox>(&dialog, "webhookProviderCombo"),
                                      child<QLineEdit>(&dialog, "webhookBotNameEdit"),
                                      child<QLineEdit>(&dialog, "webhookSecretEdit"),
                                      child<QPushButton>(&dialog, "testWebhookButton")};
        // The default record has the webhook off, so the test button starts greyed out together
        // with the four fields.
        for (QWidget* widget : rows)
            QVERIFY2(!widget->isEnabled(), qPrintable(widget->objectName()));
        child<QCheckBox>(&dialog, "webhookEnabledCheck")->setChecked(true);
        for (QWidget* widget : rows)
            QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
    }

    // The two boxes that depend on automatic saving are greyed out with it but keep
    // their ticks, which are stored as they are.
    void autoSaveDependentsKeepTheirTicks()
    {
        // Both dependents are on while the box they depend on is off, a state that would be lost
        // if greying out also cleared the ticks.
        AppSettings stored;
        stored.autoSaveReportEnabled = false;
        stored.autoSaveReportAfterScheduledSelfTest = true;
        stored.autoEmailReportAfterSave = true;
        SettingsDialog dialog(stored, {});
        auto* autoSave = child<QCheckBox>(&dialog, "autoSaveReportCheck");
        const QList<QCheckBox*> dependents = {child<QCheckBox>(&dialog, "autoSaveAfterSelfTestCheck"),
                                              child<QCheckBox>(&dialog, "autoEmailReportCheck")};
        for (QCheckBox* box : dependents)
            QVERIFY(!box->isEnabled() && box->isChecked());
        autoSave->setChecked(true);
        for (QCheckBox* box : dependents)
            QVERIFY(box->isEnabled() && box->isChecked());
        autoSave->setChecked(false);
        for (QCheckBox* box : dependents)
            QVERIFY(!box->isEnabled() && box->isChecked());
        // Read while both boxes are greyed out, so the values must come from the ticks alone and
        // not from whether a box is enabled.
        const AppSettings read = dialog.settings();
        QVERIFY(read.autoSaveReportAfterScheduledSelfTest && read.autoEmailReportAfterSave);
    }
};

// The include below brings in the moc output, which a Q_OBJECT class defined in a .cpp file needs
// in order to link.
KESTROVA_TEST_CLASS(SettingsCouplingTest)
#include "test_settingscoupling.moc"
