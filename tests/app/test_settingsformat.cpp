/*
 * Compares what AppSettings writes to the store with tables of expected keys and values. The
 * default and full-record tests save a record and compare the complete set of stored keys, so an
 * extra key fails as well as a missing one. The load-bound test sends single values through
 * roundTrip, which stores, loads and saves, and reads the clamped result back. The save-bound test
 * sets fields directly, so that no load can clamp them first. Each run works in its own temporary
 * store, as leftover keys would upset the set comparisons.
 */
#include "app/settings/appsettings.h"
#include "support/tempsettingsstore.h"
#include "support/testregistry.h"

#include <QSet>
#include <QSettings>

// The configuration format written out as data, independent of the code's own key
// table: every key with the default a fresh record stores, the load clamps, the
// save clamp and the keys that are removed instead of written. A wrong key name,
// default or bound in the code fails here.
namespace {

// How the default of a key looks in the store after a default record is saved.
enum class Stored { Bool, Int, Text, Absent, AnyText };

// One expected key. The value counts only for Bool, Int and Text rows; for Absent and AnyText it
// stays an invalid QVariant and is not compared.
struct KeyDefault {
    const char* key;
    Stored stored;
    QVariant value = {};
};

KeyDefault on(const char* key) { return {key, Stored::Bool, true}; }
KeyDefault off(const char* key) { return {key, Stored::Bool, false}; }
KeyDefault number(const char* key, int value) { return {key, Stored::Int, value}; }
// With no value given, the key must exist and hold the empty text. That differs from absent, where
// the key itself must be missing.
KeyDefault text(const char* key, const char* value = "") { return {key, Stored::Text, QString::fromUtf8(value)}; }
// Removed from the store while empty, blank or invalid.
KeyDefault absent(const char* key) { return {key, Stored::Absent}; }

const QList<KeyDefault>& configurationKeys()
{
    // Built once, on the first call, and then shared by reference. The table has 121 rows, 12 of
    // them absent, so a default record stores 109 of these keys. A new setting needs a row here
    // and a higher total in fullRecordWritesEveryKey.
    static const QList<KeyDefault> keys = {
        off("ui/darkTheme"),
        off("ui/startWithWindowsMonitorOnly"),
        on("ui/minimizeToTrayOnClose"),
        off("ui/startMinimizedToTray"),
        on("monitor/enabled"),
        number("monitor/intervalMinutes", 5),
        on("alerts/trayNotifications"),
        on("tray/showDiskStatusInTooltip"),
        on("monitor/usbDrives"),
        on("monitor/raidDrives"),
        off("explorer/driveHealthIcons"),
        off("control/spinDownAfterBackgroundDetection"),
        on("control/spinDownSkipUsbDrives"),
        off("hotkey/showWindowEnabled"),
        off("hotkey/refreshEnabled"),
        off("hotkey/statusWindowEnabled"),
        off("ui/statusWindowAlwaysOnTop"),
        off("ui/statusWindowShowOnStartup"),
        on("alerts/desktopPopupWarnings"),
        off("operations/runExternalOnCritical"),
        text("operations/externalProgramPath"),
        text("operations/externalProgramArguments"),
        on("alerts/trayNotifyWarnings"),
        off("tray/singleClickOpensStatus"),
        on("tray/doubleClickToggleMainWindow"),
        on("tray/middleClickOpensStatus"),
        off("tray/balloonAfterFirstScan"),
        on("alerts/playSoundOnCritical"),
        off("alerts/playSoundOnWarning"),
        text("alerts/soundCriticalWav"),
        text("alerts/soundWarningWav"),
        absent("security/startupPassword"),
        number("operations/criticalPowerAction", 0),
        on("operations/criticalPowerActionConfirm"),
        on("alerts/suppressPopupWhenFullscreen"),
        off("hotkey/messageLogEnabled"),
        off("webstatus/enabled"),
        number("webstatus/port", 7630),
        on("webstatus/localhostOnly"),
        absent("webstatus/password"),
        text("ui/language", "en"),
        number("alerts/temperatureWarningC", 60),
        number("alerts/temperatureCriticalC", 70),
        number("alerts/healthScoreDropWarning", 10),
        on("alerts/onTemperature"),
        on("alerts/onPredictFailure"),
        on("alerts/onHealthScore"),
        on("alerts/onHealthDrop"),
        on("alerts/onNewBadSectors"),
        off("email/enabled"),
        text("email/senderName"),
        text("email/senderEmail"),
        text("email/smtpHost"),
        number("email/smtpPort", 587),
        text("email/username"),
        text("email/password"), // a secret, but always written: the empty text stays the empty text
        text("email/recipient"),
        text("email/cc"),
        text("email/bcc"),
        off("email/useSsl"),
        on("email/useTls"),
        on("update/checkOnStartup"),
        absent("update/lastCheckAt"),
        on("email/detailedHtmlReport"),
        off("email/alertsOnlyProblemDisks"),
        off("email/scheduledStatusReport"),
        number("email/scheduledMinIntervalHours", 0),
        absent("email/lastScheduledStatusAt"),
        text("update/dismissedVersion"),
        on("alerts/onDriveConnected"),
        on("alerts/onDriveDisconnected"),
        on("alerts/monitorWindowsDiskEvents"),
        number("alerts/windowsDiskEventPollSeconds", 30),
        off("time/ntpSyncOnStartup"),
        {"time/ntpServer", Stored::AnyText}, // a public pool host of our choice
        number("control/spinDownIdleMinutes", 0),
        off("backup/panicEnabled"),
        text("backup/panicDestination"),
        text("backup/panicPaths"),
        off("backup/ftpEnabled"),
        text("backup/ftpHost"),
        number("backup/ftpPort", 21),
        text("backup/ftpUser"),
        text("backup/ftpPassword"),
        text("backup/ftpRemotePath"),
        off("test/scheduledSelfTestEnabled"),
        number("test/scheduledSelfTestHour", 2),
        number("test/scheduledSelfTestDayOfWeek", -1),
        off("test/scheduledSelfTestExtended"),
        off("test/autoSaveReportEnabled"),
        on("test/autoSaveReportAfterScheduledSelfTest"),
        off("test/autoEmailReportAfterSave"),
        text("test/autoSaveReportFolder"),
        text("ui/portableDataFolder"),
        off("control/acousticEnabled"),
        number("control/acousticLevel", 128),
        absent("test/lastScheduledSelfTestAt"),
        off("backup/scheduledEnabled"),
        text("backup/scheduledDestination"),
        text("backup/scheduledPaths"),
        number("backup/scheduledHour", 3),
        number("backup/scheduledDayOfWeek", -1),
        number("backup/scheduledMinIntervalHours", 24),
        off("backup/scheduledUploadFtp"),
        off("backup/scheduledOnlyOnProblemDisks"),
        absent("backup/lastScheduledAt"),
        off("backup/archiveAfterCopy"),
        absent("backup/archiveCommand"),
        off("backup/emailAttachmentEnabled"),
        number("backup/emailAttachmentMaxMb", 10),
        off("remote/enabled"),
        on("remote/notifyTray"),
        number("remote/pollMinutes", 15),
        absent("remote/hosts"),
        off("nas/snmpEnabled"),
        absent("nas/snmpHosts"),
        off("webhook/enabled"),
        absent("webhook/url"),
        number("webhook/provider", 0),
        absent("webhook/botName"),
        absent("webhook/secret"),
    };
    return keys;
}

// The 32 alert-matrix switches, all on by default.
QStringList matrixKeys()
{
    // Eight rows times four columns give the 32 keys, from alerts/matrix/temperature/monitor to
    // alerts/matrix/windowsDiskEvent/email.
    QStringList keys;
    for (const char* row : {"temperature", "predictFailure", "healthScore", "healthDrop", "badSectors", "driveConnected",
                            "driveDisconnected", "windowsDiskEvent"})
        for (const char* column : {"monitor", "popup", "tray", "email"})
            keys << QStringLiteral("alerts/matrix/%1/%2").arg(QLatin1String(row), QLatin1String(column));
    return keys;
}

// Sets make the comparisons independent of order: the tables are grouped by topic, while allKeys
// has an order of its own.
QSet<QString> toSet(const QStringList& list) { return QSet<QString>(list.begin(), list.end()); }

QSet<QString> storedKeys()
{
    QSettings store;
    return toSet(store.allKeys());
}

// Stores one value, loads a record and saves it again: what the store then holds
// under the key is what the record's field became.
QVariant roundTrip(const QString& key, const QVariant& stored)
{
    {
        // The inner block destroys this QSettings, which writes its pending changes, before
        // AppSettings loads the value.
        QSettings store;
        store.setValue(key, stored);
    }
    // Only the given key was set, so all other fields load with their defaults. The result has
    // passed both the load and the save, and a clamp in either one shows in it.
    AppSettings::load().save();
    return QSettings().value(key);
}

} // namespace

class SettingsFormatTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TempStore> temp;

private Q_SLOTS:
    // Qt Test calls init and cleanup around every data row, not just once per test function, so a
    // value stored for one row of loadBounds cannot reach the next.
    void init() { temp = std::make_unique<testsupport::TempStore>(); }
    void cleanup() { temp.reset(); }

    void defaults_data()
    {
        QTest::addColumn<bool>("loadedFromEmptyStore");
        for (const bool loaded : {false, true}) {
            QTest::newRow(loaded ? "record loaded from an empty store" : "default-constructed record") << loaded;
        }
    }
    void defaults()
    {
        QFETCH(bool, loadedFromEmptyStore);
        // Both ways of getting a fresh record must store the same thing. A default that differs
        // between the member initialisers and the fallback used by load would fail in just one of
        // the two rows.
        const AppSettings record = loadedFromEmptyStore ? AppSettings::load() : AppSettings();
        record.save();

        QSettings store;
        QSet<QString> expectedKeys;
        for (const KeyDefault& row : configurationKeys()) {
            const QString key = QLatin1String(row.key);
            const QVariant value = store.value(key);
            // The inequality works as an exclusive or: an Absent key must be missing and any other
            // key must be present. It also protects the comparisons below, since a missing key
            // would read as false or 0 and match rows such as off or number with 0.
            QVERIFY2((row.stored == Stored::Absent) != store.contains(key), row.key);
            // Values are converted before they are compared because QSettings can return a stored
            // bool or number as text, depending on the format and on whether the file was read
            // again.
            switch (row.stored) {
            case Stored::Bool:
                QVERIFY2(value.toBool() == row.value.toBool(), row.key);
                break;
            case Stored::Int:
                QVERIFY2(value.toInt() == row.value.toInt(), qPrintable(key + " = " + value.toString()));
                break;
            case Stored::Text:
                QVERIFY2(value.toString() == row.value.toString(), qPrintable(key + " = " + value.toString()));
                break;
            case Stored::AnyText:
                QVERIFY2(!value.toString().trimmed().isEmpty(), row.key);
                break;
            case Stored::Absent:
                // Continues the outer loop, so an absent key is not added to the expected set.
                continue;
            }
            expectedKeys << key;
        }
        for (const QString& key : matrixKeys()) {
            // Needs no separate check for presence: a missing key reads as false and fails here.
            QVERIFY2(store.value(key).toBool(), qPrintable(key));
            expectedKeys << key;
        }
        // Nothing else is written (no key of the never-stored start-with-Windows flag).
        QCOMPARE(storedKeys(), expectedKeys);
    }

    // With every removable value present, a save writes exactly the 153 keys.
    void fullRecordWritesEveryKey()
    {
        AppSettings record;
        const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);
        // Fills ten of the twelve keys that a default record leaves out. The other two,
        // webhook/botName and webhook/secret, are not set here but are still expected, so a save
        // with a webhook URL has to write them even when they are empty.
        record.startupPassword = "start";
        record.webStatusPassword = "web";
        record.lastUpdateCheckAt = record.lastScheduledStatusAt = when;
        record.lastScheduledSelfTestAt = record.lastScheduledBackupAt = when;
        record.archiveCommand = "7z a %1";
        record.remoteHosts = {"Lab|http://127.0.0.1:7630"};
        record.nasSnmpHosts = {"snmp|127.0.0.1|public"};
        record.webhookUrl = "http://127.0.0.1/hook";
        record.save();

        QStringList expected = matrixKeys();
        for (const KeyDefault& row : configurationKeys())
            expected << QLatin1String(row.key);
        // Counts the list before it becomes a set: 32 matrix keys plus 121 table rows. A row
        // entered twice would raise this number, while the set would hide it.
        QCOMPARE(expected.size(), 153);
        QCOMPARE(storedKeys(), toSet(expected));
    }

    void loadBounds_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("expected");
        // Both limits are inclusive. They are written out here and not taken from the code, so
        // that a changed bound shows up as a failure.
        const struct {
            const char* key;
            int min, max;
        } clamped[] = {
            {"monitor/intervalMinutes", 1, 120},
            {"operations/criticalPowerAction", 0, 4},
            {"webstatus/port", 1024, 65535},
            {"email/scheduledMinIntervalHours", 0, 168},
            {"alerts/windowsDiskEventPollSeconds", 5, 600},
            {"test/scheduledSelfTestHour", 0, 23},
            {"test/scheduledSelfTestDayOfWeek", -1, 6},
            {"control/acousticLevel", 0, 255},
            {"backup/scheduledHour", 0, 23},
            {"backup/scheduledDayOfWeek", -1, 6},
            {"backup/emailAttachmentMaxMb", 1, 512},
            {"remote/pollMinutes", 1, 1440},
            {"webhook/provider", 0, 4},
        };
        for (const auto& c : clamped) {
            // Each key gets four rows, one on each side of both limits. For webstatus/port they
            // are 1023 to 1024, 1024 to 1024, 65535 to 65535 and 65536 to 65535. The key is
            // streamed as a char pointer, which Qt Test stores as the QString that the column
            // expects.
            QTest::addRow("%s below", c.key) << c.key << c.min - 1 << c.min;
            QTest::addRow("%s at min", c.key) << c.key << c.min << c.min;
            QTest::addRow("%s at max", c.key) << c.key << c.max << c.max;
            QTest::addRow("%s above", c.key) << c.key << c.max + 1 << c.max;
        }
        // These two have a lower limit only: -1 becomes 0, while 100000 has to come through
        // unchanged and would reveal an added upper limit.
        for (const char* key : {"control/spinDownIdleMinutes", "backup/scheduledMinIntervalHours"}) {
            QTest::addRow("%s negative", key) << key << -1 << 0;
            QTest::addRow("%s zero", key) << key << 0 << 0;
            QTest::addRow("%s large", key) << key << 100000 << 100000;
        }
        // No bounds: taken as stored.
        for (const char* key : {"alerts/temperatureWarningC", "alerts/temperatureCriticalC", "alerts/healthScoreDropWarning"}) {
            QTest::addRow("%s high", key) << key << 500 << 500;
            QTest::addRow("%s negative", key) << key << -5 << -5;
        }
        QTest::newRow("smtp port as stored") << "email/smtpPort" << 2525 << 2525;
        QTest::newRow("ftp port as stored") << "backup/ftpPort" << 990 << 990;
    }
    void loadBounds()
    {
        QFETCH(QString, key);
        QFETCH(int, stored);
        // QTEST compares with the expected column of the current row. For monitor/intervalMinutes
        // this cannot tell which clamp acted, as both load and save limit it; saveBounds tests the
        // second one alone.
        QTEST(roundTrip(key, stored).toInt(), "expected");
    }

    // Only the monitoring interval is clamped again when written.
    void saveBounds()
    {
        // The fields are set without a load, so the stored numbers show what save does by itself.
        // Port 80 and level 999 are written as they are, although the next load would turn them
        // into 1024 and 255.
        AppSettings record;
        record.intervalMinutes = 0;
        record.webStatusPort = 80;
        record.acousticLevel = 999;
        record.remotePollMinutes = 0;
        record.save();
        QSettings store;
        QCOMPARE(store.value("monitor/intervalMinutes").toInt(), 1);
        QCOMPARE(store.value("webstatus/port").toInt(), 80);
        QCOMPARE(store.value("control/acousticLevel").toInt(), 999);
        QCOMPARE(store.value("remote/pollMinutes").toInt(), 0);
        // The upper limit, one step above 120. The QSettings opened earlier can be used again
        // because objects for the same store within one process see each other's changes at once.
        record.intervalMinutes = 121;
        record.save();
        QCOMPARE(store.value("monitor/intervalMinutes").toInt(), 120);
    }
};

KESTROVA_TEST_CLASS(SettingsFormatTest)
#include "test_settingsformat.moc"
