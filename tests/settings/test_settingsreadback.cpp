/*
 * Checks that the settings dialog gives back what was put into it. A test builds an AppSettings
 * record, hands it to a SettingsDialog, may change a control looked up by object name, then calls
 * settings() and compares the returned record. Key strings such as "email/smtpPort" tie a control
 * to its field: fieldOf turns the key into an accessor for the record, and differingKeys compares
 * whole records. Two tests also go through the store with save() and load(), and one depends on
 * the start-up Run value. Both are held by a DialogEnvironment that is rebuilt around every test
 * run, so nothing carries over.
 */
#include "settingsfixture.h"
#include "support/testregistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>

using namespace settingstest;
using settingskeys::BoolField;
using settingskeys::IntField;
using settingskeys::StringField;

namespace {

// A record in which every field the eight pages show differs from its default,
// within the ranges of the controls; plus fields without a control.
AppSettings everyFieldChanged()
{
    // The round trip can only notice a lost field if its value here is not the default. A field
    // added to a settings page needs a line here too, with a value its control accepts, or the
    // dialog would change it by itself.
    AppSettings s;
    s.language = "zh_CN";
    s.darkTheme = true;
    // startWithWindows is left alone because the start box follows the Run value: a stored true
    // would read back as false when there is no Run value. The monitor-only choice does survive in
    // that case, so it can be set.
    s.startWithWindowsMonitorOnly = true;
    s.minimizeToTrayOnClose = false;
    s.startMinimizedToTray = true;
    // The spaces at both ends are deliberate, here and in the SMTP password and webhook secret:
    // these fields are read back as typed, so trimming them would show up as a difference.
    s.startupPassword = " open sesame ";
    s.trayNotifications = false;
    s.singleClickOpensStatus = true;
    s.doubleClickToggleMainWindow = false;
    s.middleClickOpensStatus = false;
    s.balloonAfterFirstScan = true;
    // Both thresholds lie inside their controls' ranges, 40 to 90 for the warning and 50 to 100
    // for the critical one. A value such as 30 would come back as 40 and break the round trip.
    s.alerts.temperatureWarningC = 52;
    s.alerts.temperatureCriticalC = 64;
    s.alerts.healthScoreDropWarning = 7;
    s.alertMatrix.predictFailure.popup = false;
    // This switch and alerts.onHealthDrop below must agree. The dialog derives the flag from the
    // matrix, so a false here with the flag left true would read back as false and count as a
    // changed key.
    s.alertMatrix.healthDrop.monitor = false;
    s.alerts.onHealthDrop = false;
    s.alertMatrix.driveConnected.email = false;
    s.alertMatrix.windowsDiskEvent.tray = false;
    s.email.enabled = true;
    s.detailedHtmlReport = false;
    s.alertsOnlyProblemDisks = true;
    s.trayNotifyWarnings = false;
    s.desktopPopupWarnings = false;
    s.playSoundOnCritical = false;
    s.playSoundOnWarning = true;
    s.suppressPopupWhenFullscreen = false;
    s.alertOnDriveConnected = false;
    s.alertOnDriveDisconnected = false;
    s.monitorWindowsDiskEvents = false;
    s.windowsDiskEventPollSeconds = 45;
    s.soundCriticalWav = "/usr/share/sounds/crit.wav";
    s.soundWarningWav = "/usr/share/sounds/warn.wav";
    s.scheduledStatusReport = true;
    s.scheduledStatusMinIntervalHours = 12;
    s.email.senderName = "Disk Monitor";
    s.email.senderEmail = "monitor@example.test";
    s.email.smtpHost = "mail.example.test";
    s.email.smtpPort = 2525;
    s.email.username = "monitor";
    s.email.password = " pass word ";
    s.email.recipient = "ops@example.test";
    s.email.cc = "cc@example.test";
    s.email.bcc = "bcc@example.test";
    s.email.useSsl = true;
    s.email.useTls = false;
    s.webhookEnabled = true;
    s.webhookUrl = "https://hooks.example.test/x";
    // Stored as a number; 3 is the DingTalk entry of the provider list, and values above 4 or
    // below 0 would be bounded by the combo box.
    s.webhookProvider = 3;
    s.webhookBotName = "Kestrova Bot";
    s.webhookSecret = " s3 ";
    s.autoSaveReportEnabled = true;
    s.autoSaveReportAfterScheduledSelfTest = false;
    s.autoEmailReportAfterSave = true;
    s.autoSaveReportFolder = "/srv/reports";
    s.intervalMinutes = 17;
    // Fields without a control pass through.
    s.statusWindowAlwaysOnTop = true;
    s.dismissedUpdateVersion = "2.15.0";
    s.ftpPort = 2121;
    s.ftpUser = "backup";
    s.ftpPassword = "ftp secret";
    s.ftpRemotePath = "/incoming";
    // Fixed times instead of the current one keep the comparison the same from run to run.
    s.lastUpdateCheckAt = QDateTime(QDate(2026, 2, 1), QTime(9, 30));
    s.lastScheduledStatusAt = QDateTime(QDate(2026, 2, 2), QTime(10, 0));
    s.lastScheduledBackupAt = QDateTime(QDate(2026, 2, 3), QTime(11, 0));
    s.lastScheduledSelfTestAt = QDateTime(QDate(2026, 2, 4), QTime(12, 0));
    return s;
}

} // namespace

// The slots come in pairs where a table is used: Qt Test calls the function ending in _data first,
// then runs the test once per row. QFETCH finds a column by its name and exact type, so both
// halves must change together.
class SettingsReadBackTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DialogEnvironment> env;

private Q_SLOTS:
    // Qt Test calls this before every test function and before every table row, so a Run value or
    // key file set by one row is gone for the next.
    void init() { env = std::make_unique<DialogEnvironment>(); }
    // Runs after a failed test as well. Without the reset, the assignment in init() would
    // construct the new environment while the old one still exists.
    void cleanup() { env.reset(); }

    // load -> dialog -> settings() -> save -> load gives the record that was loaded.
    void unchangedDialogRoundTripsTheStore()
    {
        everyFieldChanged().save();
        // The loaded record is the reference, not the one built in memory, so the final
        // comparisons concern the dialog's effect and not what a first save and load may do.
        const AppSettings loaded = AppSettings::load();
        // Guards against an empty success: if the record had come back as defaults, a dialog that
        // ignored its input would pass the comparisons below.
        QVERIFY(differingKeys(loaded, AppSettings()).size() > 60); // the record really is far from the defaults
        AppSettings read;
        {
            // The record is taken while the dialog lives and used after it is gone, so it has to
            // stand on its own. This is also the one test here that gives the dialog disks.
            SettingsDialog dialog(loaded, twoDisks());
            read = dialog.settings();
        }
        read.save();
        // Two comparisons, because they catch different losses: the first looks at what reached
        // the store, the second at the record as settings() returned it, before save and load
        // could even out a difference.
        QCOMPARE(differingKeys(AppSettings::load(), loaded), QStringList());
        QCOMPARE(differingKeys(read, loaded), QStringList());
    }

    // A secret stored for another account or machine shows as an empty field and,
    // left empty, is written back as it was.
    void undecryptableSecretLeftEmptyStaysStored()
    {
        AppSettings original = everyFieldChanged();
        original.save();
        // Changing the key after saving makes the stored secrets unreadable, which stands in for
        // another account or machine.
        env->store.useKeyFile(QStringLiteral("key-b"));
        const AppSettings foreign = AppSettings::load();
        QVERIFY(foreign.email.password.isEmpty());
        // An empty password alone could also mean that none was stored. This query tells the two
        // cases apart.
        QVERIFY(foreign.hasUndecryptableSecret(QStringLiteral("email/password")));
        {
            SettingsDialog dialog(foreign, {});
            QCOMPARE(child<QLineEdit>(&dialog, "smtpPasswordEdit")->text(), QString());
            QCOMPARE(child<QLineEdit>(&dialog, "webhookSecretEdit")->text(), QString());
            QCOMPARE(child<QLineEdit>(&dialog, "startupPasswordEdit")->text(), QString());
            // Saving happens with key-b still in use and the three fields untouched. If the empty
            // texts were encrypted and written, the old secrets would be lost and the comparisons
            // below would find empty strings.
            dialog.settings().save();
        }
        // The values can only be read again with the key they were saved under, so this must name
        // the key that was active at original.save().
        env->store.useKeyFile(QStringLiteral("key-a"));
        const AppSettings back = AppSettings::load();
        QCOMPARE(back.email.password, original.email.password);
        QCOMPARE(back.webhookSecret, original.webhookSecret);
        QCOMPARE(back.startupPassword, original.startupPassword);
        // The FTP password has no control, so it shows that an unreadable secret is also kept when
        // it merely passes through the dialog.
        QCOMPARE(back.ftpPassword, original.ftpPassword);
    }

    void checkBoxesReadBackTheirState_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("key");
        // Each key must name a bool field, since the test asks for it as a BoolField. The
        // start-with-Windows box is not listed and has its own test below.
        const QList<QPair<const char*, const char*>> rows = {
            {"darkThemeCheck", "ui/darkTheme"},
            {"monitorOnlyCheck", "ui/startWithWindowsMonitorOnly"},
            {"minimizeToTrayCheck", "ui/minimizeToTrayOnClose"},
            {"startMinimizedCheck", "ui/startMinimizedToTray"},
            {"trayNotificationsCheck", "alerts/trayNotifications"},
            {"singleClickCheck", "tray/singleClickOpensStatus"},
            {"doubleClickCheck", "tray/doubleClickToggleMainWindow"},
            {"middleClickCheck", "tray/middleClickOpensStatus"},
            {"balloonAfterFirstScanCheck", "tray/balloonAfterFirstScan"},
            {"emailEnabledCheck", "email/enabled"},
            {"alertsOnlyProblemDisksCheck", "email/alertsOnlyProblemDisks"},
            {"trayNotifyWarningsCheck", "alerts/trayNotifyWarnings"},
            {"desktopPopupWarningsCheck", "alerts/desktopPopupWarnings"},
            {"soundOnCriticalCheck", "alerts/playSoundOnCritical"},
            {"soundOnWarningCheck", "alerts/playSoundOnWarning"},
            {"suppressPopupWhenFullscreenCheck", "alerts/suppressPopupWhenFullscreen"},
            {"onDriveConnectedCheck", "alerts/onDriveConnected"},
            {"onDriveDisconnectedCheck", "alerts/onDriveDisconnected"},
            {"monitorDiskEventsCheck", "alerts/monitorWindowsDiskEvents"},
            {"scheduledStatusReportCheck", "email/scheduledStatusReport"},
            {"useSslCheck", "email/useSsl"},
            {"useTlsCheck", "email/useTls"},
            {"webhookEnabledCheck", "webhook/enabled"},
            {"autoSaveReportCheck", "test/autoSaveReportEnabled"},
            {"autoSaveAfterSelfTestCheck", "test/autoSaveReportAfterScheduledSelfTest"},
            {"autoEmailReportCheck", "test/autoEmailReportAfterSave"},
        };
        // The control name doubles as the row name, so a failure names the box. Streaming a const
        // char* into a row stores a QString, which matches the column types.
        for (const auto& [control, key] : rows)
            QTest::newRow(control) << control << key;
    }
    void checkBoxesReadBackTheirState()
    {
        QFETCH(QString, control);
        QFETCH(QString, key);
        const BoolField field = fieldOf<BoolField>(key);
        SettingsDialog dialog(AppSettings(), {});
        auto* box = child<QCheckBox>(&dialog, qPrintable(control));
        // Two flips cover both states whatever the default is: a box that starts checked is read
        // as false, then as true. A read-back stuck on one value fails in one of the passes.
        for (int flip = 0; flip < 2; ++flip) {
            box->setChecked(!box->isChecked());
            AppSettings read = dialog.settings();
            QCOMPARE(field(read), box->isChecked());
        }
    }

    // Both states are set explicitly instead of flipped, so the test does not depend on how the
    // box starts, which comes from the Run value.
    void startBoxReadsBackStartWithWindows()
    {
        SettingsDialog dialog(AppSettings(), {});
        child<QCheckBox>(&dialog, "startWithWindowsCheck")->setChecked(true);
        QVERIFY(dialog.settings().startWithWindows);
        child<QCheckBox>(&dialog, "startWithWindowsCheck")->setChecked(false);
        QVERIFY(!dialog.settings().startWithWindows);
    }

    void spinBoxesReadBackTheirValue_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("value");
        // The values must lie inside the ranges of their controls, for example 120 within 5 to 600
        // for the event poll, because QSpinBox silently bounds what setValue receives and the
        // comparison would then fail.
        QTest::newRow("warning threshold") << "warningThresholdSpin" << "alerts/temperatureWarningC" << 55;
        QTest::newRow("critical threshold") << "criticalThresholdSpin" << "alerts/temperatureCriticalC" << 85;
        QTest::newRow("health drop") << "healthScoreDropSpin" << "alerts/healthScoreDropWarning" << 25;
        QTest::newRow("event poll") << "eventPollSecondsSpin" << "alerts/windowsDiskEventPollSeconds" << 120;
        QTest::newRow("status interval") << "statusMinIntervalSpin" << "email/scheduledMinIntervalHours" << 48;
        QTest::newRow("SMTP port") << "smtpPortSpin" << "email/smtpPort" << 2525;
        QTest::newRow("detection interval") << "detectionIntervalSpin" << "monitor/intervalMinutes" << 33;
    }
    void spinBoxesReadBackTheirValue()
    {
        QFETCH(QString, control);
        QFETCH(QString, key);
        QFETCH(int, value);
        SettingsDialog dialog(AppSettings(), {});
        child<QSpinBox>(&dialog, qPrintable(control))->setValue(value);
        AppSettings read = dialog.settings();
        QCOMPARE(fieldOf<IntField>(key)(read), value);
    }

    // The ranges of the pages' tables: a stored value at either end stays as it is.
    void spinBoxRanges_data()
    {
        // The two temperature thresholds and the health drop are not listed here; their limits are
        // covered by controlsBoundStoredValues.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::newRow("event poll") << "eventPollSecondsSpin" << "alerts/windowsDiskEventPollSeconds" << 5 << 600;
        QTest::newRow("backup hour") << "scheduledHourSpin" << "backup/scheduledHour" << 0 << 23;
        QTest::newRow("status interval") << "statusMinIntervalSpin" << "email/scheduledMinIntervalHours" << 0 << 168;
        QTest::newRow("SMTP port") << "smtpPortSpin" << "email/smtpPort" << 1 << 65535;
        QTest::newRow("detection interval") << "detectionIntervalSpin" << "monitor/intervalMinutes" << 1 << 120;
        QTest::newRow("self-test hour") << "selfTestHourSpin" << "test/scheduledSelfTestHour" << 0 << 23;
        QTest::newRow("spin-down idle") << "spinDownIdleSpin" << "control/spinDownIdleMinutes" << 0 << 1440;
        QTest::newRow("acoustic level") << "acousticLevelSpin" << "control/acousticLevel" << 0 << 255;
    }
    void spinBoxRanges()
    {
        QFETCH(QString, control);
        QFETCH(QString, key);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        // Each end gets its own record and dialog, as the value has to arrive through the
        // constructor. With a maximum of 9999, a stored port of 65535 would be read back as 9999.
        for (const int end : {minimum, maximum}) {
            AppSettings stored;
            // The accessor returns a reference into the record, so the same key serves to write
            // the stored value here and to read the result below.
            fieldOf<IntField>(key)(stored) = end;
            SettingsDialog dialog(stored, {});
            QSpinBox* spin = child<QSpinBox>(&dialog, qPrintable(control));
            // The limits are compared as well, because a range that is too wide would still return
            // both end values unchanged.
            QCOMPARE(spin->minimum(), minimum);
            QCOMPARE(spin->maximum(), maximum);
            AppSettings read = dialog.settings();
            QCOMPARE(fieldOf<IntField>(key)(read), end);
        }
    }

    void lineEditsTrimmedOrAsTyped_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("asTyped");
        // The flag is true for the three secrets, where a space at either end may be part of the
        // value. Names, addresses, hosts and paths are trimmed.
        const QList<std::tuple<const char*, const char*, bool>> rows = {
            {"startupPasswordEdit", "security/startupPassword", true},
            {"criticalSoundEdit", "alerts/soundCriticalWav", false},
            {"warningSoundEdit", "alerts/soundWarningWav", false},
            {"senderNameEdit", "email/senderName", false},
            {"senderEmailEdit", "email/senderEmail", false},
            {"smtpHostEdit", "email/smtpHost", false},
            {"recipientEdit", "email/recipient", false},
            {"ccEdit", "email/cc", false},
            {"bccEdit", "email/bcc", false},
            {"smtpUsernameEdit", "email/username", false},
            {"smtpPasswordEdit", "email/password", true},
            {"webhookUrlEdit", "webhook/url", false},
            {"webhookBotNameEdit", "webhook/botName", false},
            {"webhookSecretEdit", "webhook/secret", true},
            {"reportFolderEdit", "test/autoSaveReportFolder", false},
        };
        for (const auto& [control, key, asTyped] : rows)
            QTest::newRow(control) << control << key << asTyped;
    }
    void lineEditsTrimmedOrAsTyped()
    {
        QFETCH(QString, control);
        QFETCH(QString, key);
        QFETCH(bool, asTyped);
        SettingsDialog dialog(AppSettings(), {});
        // Whitespace at both ends and in the middle: trimming turns it into "a b", keeping the
        // inner space, while a secret keeps the two leading spaces and the tab.
        child<QLineEdit>(&dialog, qPrintable(control))->setText(QStringLiteral("  a b\t"));
        AppSettings read = dialog.settings();
        QCOMPARE(fieldOf<StringField>(key)(read), asTyped ? QStringLiteral("  a b\t") : QStringLiteral("a b"));
    }

    void combosReadBackTheirData()
    {
        SettingsDialog dialog(AppSettings(), {});
        auto* language = child<QComboBox>(&dialog, "languageCombo");
        QCOMPARE(language->count(), 2);
        QCOMPARE(language->itemText(0), QStringLiteral("English"));
        // The second entry must yield the language code stored with it, not the text it shows.
        language->setCurrentIndex(1);
        QCOMPARE(dialog.settings().language, QStringLiteral("zh_CN"));

        auto* reportType = child<QComboBox>(&dialog, "reportTypeCombo");
        // The default record selects the detailed report, so choosing index 0 is a real change and
        // has to clear the flag.
        QCOMPARE(reportType->currentText(), QStringLiteral("Detailed HTML report"));
        reportType->setCurrentIndex(0);
        QVERIFY(!dialog.settings().detailedHtmlReport);

        auto* provider = child<QComboBox>(&dialog, "webhookProviderCombo");
        // The entry is found by its text, so the check ties the visible name to the stored number
        // 3. A missing entry makes findText return -1, which leaves the combo box without a
        // selection.
        provider->setCurrentIndex(provider->findText(QStringLiteral("DingTalk")));
        QCOMPARE(dialog.settings().webhookProvider, 3);
    }

    // Each matrix cell edits its own switch; the five alert enable flags follow the
    // "Monitor" column of the first five rows; the other rows leave the separate
    // drive-connection and event-log settings alone.
    void matrixCellsAndTheFiveFlags()
    {
        AppSettings stored;
        stored.alerts.onPredictFailure = false; // contradicts the matrix: the matrix wins
        SettingsDialog dialog(stored, {});
        AppSettings read = dialog.settings();
        QVERIFY(read.alerts.onPredictFailure);
        // Reading without any edit gives exactly the default record, so the contradicting flag was
        // the only thing corrected.
        QVERIFY(differingKeys(read, AppSettings()).isEmpty());

        auto* matrix = child<QTableWidget>(&dialog, "alertMatrix");
        QCOMPARE(matrix->rowCount(), 8);
        QCOMPARE(matrix->columnCount(), 5);
        const auto& rows = settingskeys::matrixRows();
        // These are table columns 1 to 4, hence the column - 1 below; column 0 holds no switch.
        // The order must match the table's, as must the order of matrixRows() for the rows.
        const QList<bool AlertMatrixEntry::*> columns = {&AlertMatrixEntry::monitor, &AlertMatrixEntry::popup,
                                                         &AlertMatrixEntry::tray, &AlertMatrixEntry::email};
        for (int row = 0; row < 8; ++row) {
            for (int column = 1; column <= 4; ++column) {
                matrix->item(row, column)->setCheckState(Qt::Unchecked);
                read = dialog.settings();
                // The first member pointer picks the row's entry in alertMatrix, the second the
                // switch inside it. For row 2, column 3 that is the tray switch of the third
                // matrix row.
                QVERIFY2(!(read.alertMatrix.*rows.at(size_t(row)).row.*columns.at(column - 1)),
                         qPrintable(QStringLiteral("row %1 column %2").arg(row).arg(column)));
                // Ticked again before moving on. Otherwise a cell that also cleared a later cell's
                // switch would let that later check pass without its own cell doing anything.
                matrix->item(row, column)->setCheckState(Qt::Checked);
            }
        }
        // Monitor is cleared in all eight rows, including the last three, to show below that those
        // three do not reach the separate settings, which are true by default.
        for (int row = 0; row < 8; ++row)
            matrix->item(row, 1)->setCheckState(Qt::Unchecked);
        read = dialog.settings();
        QCOMPARE(QList<bool>({read.alerts.onTemperature, read.alerts.onPredictFailure, read.alerts.onHealthScore,
                              read.alerts.onHealthDrop, read.alerts.onNewBadSectors}),
                 QList<bool>(5, false));
        QVERIFY(read.alertOnDriveConnected && read.alertOnDriveDisconnected && read.monitorWindowsDiskEvents);
    }

    // What the controls' ranges and lists do to stored values that lie outside them:
    // (warning, critical, health drop, SMTP port, provider) stored and read back.
    void controlsBoundStoredValues_data()
    {
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<QList<int>>("read");
        QTest::addColumn<QString>("provider");
        // Values past the upper limits come back as the limits: 95 becomes 90, 70000 becomes
        // 65535, and provider 9 becomes 4, the last valid number.
        QTest::newRow("above the ranges") << QList<int>{95, 120, 80, 70000, 9} << QList<int>{90, 100, 50, 65535, 4}
                                          << "Lark / Feishu";
        // Values that are too low rise to the minimum, 30 to 40 for instance, except the port: 0
        // becomes 587 and not the spin box minimum of 1.
        QTest::newRow("below the ranges") << QList<int>{30, 45, 0, 0, -2} << QList<int>{40, 50, 1, 587, 0}
                                          << "Generic (JSON)";
        // A negative port is treated like zero. The other four values are in range and must come
        // back untouched beside it.
        QTest::newRow("negative port") << QList<int>{60, 70, 10, -25, 2} << QList<int>{60, 70, 10, 587, 2}
                                       << "Microsoft Teams";
    }
    void controlsBoundStoredValues()
    {
        QFETCH(QList<int>, stored);
        QFETCH(QList<int>, read);
        QFETCH(QString, provider);
        AppSettings odd;
        // The positions follow the order given above the table and are used again in the
        // comparison below, so a new value has to be added in both places and in every row.
        odd.alerts.temperatureWarningC = stored.at(0);
        odd.alerts.temperatureCriticalC = stored.at(1);
        odd.alerts.healthScoreDropWarning = stored.at(2);
        odd.email.smtpPort = stored.at(3);
        odd.webhookProvider = stored.at(4);
        odd.language = "fr";
        SettingsDialog dialog(odd, {});
        const AppSettings back = dialog.settings();
        QCOMPARE(QList<int>({back.alerts.temperatureWarningC, back.alerts.temperatureCriticalC,
                             back.alerts.healthScoreDropWarning, back.email.smtpPort, back.webhookProvider}),
                 read);
        // The visible entry must agree with the number read back: a stored 9 is shown as the entry
        // for 4, not as an empty selection.
        QCOMPARE(child<QComboBox>(&dialog, "webhookProviderCombo")->currentText(), provider);
        // A language the list does not hold: the first one is shown and written.
        QCOMPARE(child<QComboBox>(&dialog, "languageCombo")->currentText(), QStringLiteral("English"));
        QCOMPARE(back.language, QStringLiteral("en"));
    }

    // The start-up boxes show the Run value as it is, not the stored fields.
    void startBoxesFollowTheRunValue_data()
    {
        QTest::addColumn<QString>("runValue"); // empty: no Run value
        QTest::addColumn<bool>("storedMonitorOnly");
        QTest::addColumn<bool>("start");
        QTest::addColumn<bool>("monitorOnly");
        QTest::newRow("no Run value keeps the stored choice") << "" << true << false << true;
        // The stored choice is false and the switch is written in mixed case, so the row also
        // requires that it is recognised regardless of case.
        QTest::newRow("Run value with monitor-only") << "\"/opt/kestrova/kestrova\" --Monitor-Only" << false << true
                                                     << true;
        // The reverse conflict: monitor-only is stored as true, but the Run value lacks the
        // switch, so the box must be clear.
        QTest::newRow("Run value without monitor-only") << "\"/opt/kestrova/kestrova\"" << true << true << false;
    }
    void startBoxesFollowTheRunValue()
    {
        QFETCH(QString, runValue);
        QFETCH(bool, storedMonitorOnly);
        QFETCH(bool, start);
        QFETCH(bool, monitorOnly);
        // Written before the dialog is built, so that the value is there when the boxes get their
        // initial state. The empty row writes nothing, leaving the value absent and not merely
        // blank.
        if (!runValue.isEmpty())
            env->writeRunValue(runValue);
        AppSettings stored;
        // The stored field is the opposite of the expected result in every row, so a dialog that
        // simply copied it would fail each time.
        stored.startWithWindows = !start;
        stored.startWithWindowsMonitorOnly = storedMonitorOnly;
        SettingsDialog dialog(stored, {});
        const AppSettings read = dialog.settings();
        QCOMPARE(read.startWithWindows, start);
        QCOMPARE(read.startWithWindowsMonitorOnly, monitorOnly);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc code is included below, where
// the full definition is already known.
KESTROVA_TEST_CLASS(SettingsReadBackTest)
#include "test_settingsreadback.moc"
