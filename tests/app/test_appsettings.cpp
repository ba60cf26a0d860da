/*
 * Checks how AppSettings is read from and written to QSettings, mostly by walking the key table
 * instead of naming each member. Some tests put raw values into the store and look at the loaded
 * record; others save a record and look at the raw keys. Both work on the default QSettings, which
 * a fresh TempStore points at a temporary folder before each test function or data row. The last
 * tests call applyPortableDataFolder(), which can move that default elsewhere, so they set the
 * path back themselves.
 */
#include "app/settings/appsettings.h"
#include "app/settings/settingskeytable.h"
#include "support/alertmatrixrows.h"
#include "support/filecontents.h"
#include "support/filemodes.h"
#include "support/tempsettingsstore.h"
#include "support/testregistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>

using namespace settingskeys;

namespace {

// Compares key texts, not pointers, and returns a reference into the table, so the table's entries
// must outlive the call.
const KeyEntry& entryFor(const char* key)
{
    for (const KeyEntry& entry : keyTable())
        if (qstrcmp(entry.key, key) == 0)
            return entry;
    // qFatal() ends the process, so a mistyped key in a data row stops the whole run instead of
    // failing that one row.
    qFatal("no table entry for %s", key);
}

// The field of a table entry as a variant, for generic comparison.
QVariant fieldValue(const AppSettings& record, const KeyEntry& entry)
{
    // The field accessors hand out a mutable reference, which setDistinct() assigns through, hence
    // the cast. Only reading is allowed here: emptyStoreLoadsDefaults() passes an object that is
    // itself const, and writing to it would be undefined behaviour.
    AppSettings& r = const_cast<AppSettings&>(record);
    // std::visit needs one return type from all branches, so each wraps its value in a QVariant. A
    // new field type needs a branch here and in setDistinct() before this compiles.
    return std::visit(Overload{
                          [&](BoolField f) { return QVariant(f(r)); },
                          [&](IntField f) { return QVariant(f(r)); },
                          [&](StringField f) { return QVariant(f(r)); },
                          [&](ListField f) { return QVariant(f(r)); },
                          [&](TimeField f) { return QVariant(f(r)); },
                      },
                      entry.field);
}

// Gives a field a value that differs from its default and survives its load rule.
void setDistinct(AppSettings& record, const KeyEntry& entry, int n)
{
    // The caller passes a running number as n, so texts, lists and most dates differ between
    // entries and a mix-up of two such fields shows.
    std::visit(Overload{
                   [&](BoolField f) { f(record) = !f(record); },
                   [&](IntField f) {
                       int& v = f(record);
                       const bool clamped = entry.rule == Rule::ClampOnLoad || entry.rule == Rule::ClampOnLoadAndSave;
                       // A clamped value moves by one and stays at or below max: with max 23, a 22
                       // becomes 23 and a 23 becomes 22. The step down relies on a range of at
                       // least two values. Unclamped numbers can simply move by 7.
                       v = clamped ? (v < entry.max ? v + 1 : v - 1) : v + 7;
                   },
                   [&](StringField f) {
                       // The language must be a value that load() accepts, since others fall back
                       // to "en". The other texts have no blanks at either end, which save() would
                       // trim from some keys, and are not blank, which would drop some keys from
                       // the store.
                       f(record) = entry.rule == Rule::Language ? QStringLiteral("zh_CN")
                                                                : QStringLiteral("value %1 of %2").arg(n).arg(entry.key);
                   },
                   [&](ListField f) {
                       // The entries hold neither a semicolon nor a line break, the separators of
                       // the stored lists, but do hold the "|" that host entries use inside, which
                       // has to come back unchanged.
                       f(record) = QStringList{QStringLiteral("first|%1").arg(n), QStringLiteral("second|%1").arg(n)};
                   },
                   [&](TimeField f) {
                       // The day stays within 1 to 27 for any n from zero up, so the date is
                       // valid: n = 30 gives 1 + 3 = 4 March. UTC and whole seconds match the
                       // precision of the stored text, see times().
                       f(record) = QDateTime(QDate(2025, 3, 1 + n % 27), QTime(4, 5, 6), Qt::UTC);
                   },
               },
               entry.field);
}

// One switch of the alert matrix and its settings key.
struct MatrixCell {
    const char* key;
    // Row and column are pointers to members applied in two steps: matrix.*row picks the row, then
    // .*column the switch in it. The key must name the same pair, as nothing ties them together at
    // compile time.
    AlertMatrixEntry AlertMatrix::*row;
    bool AlertMatrixEntry::*column;
};

// One cell of every row, the columns in turn: a swapped row or column moves a value.
const MatrixCell kOffCells[] = {
    {"alerts/matrix/temperature/monitor", &AlertMatrix::temperature, &AlertMatrixEntry::monitor},
    {"alerts/matrix/predictFailure/popup", &AlertMatrix::predictFailure, &AlertMatrixEntry::popup},
    {"alerts/matrix/healthScore/tray", &AlertMatrix::healthScore, &AlertMatrixEntry::tray},
    {"alerts/matrix/healthDrop/email", &AlertMatrix::healthDrop, &AlertMatrixEntry::email},
    {"alerts/matrix/badSectors/popup", &AlertMatrix::badSectors, &AlertMatrixEntry::popup},
    {"alerts/matrix/driveConnected/tray", &AlertMatrix::driveConnected, &AlertMatrixEntry::tray},
    {"alerts/matrix/driveDisconnected/email", &AlertMatrix::driveDisconnected, &AlertMatrixEntry::email},
    {"alerts/matrix/windowsDiskEvent/monitor", &AlertMatrix::windowsDiskEvent, &AlertMatrixEntry::monitor},
};

// Counts over the whole matrix, so a test can show that no switch beyond the expected ones is off.
// Each negated bool adds 0 or 1: a row of {false, true, false, true} adds 2.
int switchesOff(AlertMatrix matrix)
{
    int off = 0;
    for (const AlertMatrixEntry* row : testsupport::alertMatrixRows(matrix))
        off += !row->monitor + !row->popup + !row->tray + !row->email;
    return off;
}

// Adds one raw value to the default store and loads a record from it. The store is not cleared
// first, so values from earlier calls in the same test are still there.
AppSettings loadWithStored(const QString& key, const QVariant& value)
{
    {
        // The inner scope destroys the writer before load() runs; its destructor writes pending
        // changes to the file.
        QSettings store;
        store.setValue(key, value);
    }
    return AppSettings::load();
}

} // namespace

// QtTest calls init() before and cleanup() after each test function, and for each row of a
// data-driven one, so no test sees keys left by another.
class AppSettingsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TempStore> temp;

private Q_SLOTS:
    void init() { temp = std::make_unique<testsupport::TempStore>(); }
    // The reset has to come before the next init(): assigning over a live TempStore would build
    // the new one first and destroy the old one last, and that destructor would uninstall the data
    // protection just set up.
    void cleanup() { temp.reset(); }

    // The fixed count makes a key added or dropped by accident visible; a deliberate change has to
    // update both numbers, and a new group needs its name in the list.
    void keyTableCoversTheWholeRecord()
    {
        const QStringList keys = allSettingsKeys();
        QCOMPARE(keys.size(), 153);
        // A set drops duplicates, so a smaller size than the list means two entries share a key.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), 153);
        const QStringList groups = {"ui", "monitor", "alerts", "tray", "explorer", "hotkey", "control", "operations",
                                    "security", "webstatus", "email", "update", "time", "backup", "test", "remote",
                                    "nas", "webhook"};
        // section() with 0, 0 returns the part before the first slash:
        // "alerts/matrix/temperature/monitor" gives "alerts".
        for (const QString& key : keys)
            QVERIFY2(groups.contains(key.section(QLatin1Char('/'), 0, 0)), qPrintable(key));
    }

    // Compares with a default-constructed record, so the expected defaults need no second copy
    // here. The matrix rows are reached through their own table and checked separately.
    void emptyStoreLoadsDefaults()
    {
        const AppSettings loaded = AppSettings::load();
        const AppSettings defaults;
        for (const KeyEntry& entry : keyTable())
            QVERIFY2(fieldValue(loaded, entry) == fieldValue(defaults, entry), entry.key);
        for (const MatrixRow& row : matrixRows()) {
            const AlertMatrixEntry& e = loaded.alertMatrix.*(row.row);
            QVERIFY(e.monitor && e.popup && e.tray && e.email);
        }
        // With no secret in the store there is nothing to decrypt, so nothing may be reported as
        // failed.
        QVERIFY(loaded.undecryptableSecrets.isEmpty());
    }

    void everyKeyRoundTrips()
    {
        AppSettings record;
        int n = 0;
        for (const KeyEntry& entry : keyTable())
            setDistinct(record, entry, n++);
        // Set to true so that the false expected after loading proves the value was not carried
        // over, rather than merely never set.
        record.startWithWindows = true;
        // Matrix authority: give the five flags the values of the monitor column.
        record.alertMatrix.healthDrop = {false, true, false, true};
        // The values stand in the order monitor, popup, tray, email. The two rows are opposites,
        // so swapping them would be noticed.
        record.alertMatrix.windowsDiskEvent = {true, false, true, false};
        // setDistinct() changed the flags without touching the matrix, while load() takes them
        // from the monitor column, so without this copy record and loaded could disagree on them.
        copyAlertMatrixToFlags(record.alertMatrix, record.alerts);
        record.save();

        const AppSettings loaded = AppSettings::load();
        for (const KeyEntry& entry : keyTable())
            QVERIFY2(fieldValue(loaded, entry) == fieldValue(record, entry), entry.key);
        QCOMPARE(loaded.alertMatrix.healthDrop.tray, false);
        QCOMPARE(loaded.alertMatrix.windowsDiskEvent.popup, false);
        QCOMPARE(loaded.alertMatrix.windowsDiskEvent.email, false);
        QCOMPARE(loaded.startWithWindows, false);

        // Exactly the keys of the record are written: no "startWithWindows" or stray key.
        QSettings store;
        const QStringList stored = store.allKeys();
        const QStringList expected = allSettingsKeys();
        // Comparing as sets ignores order but catches both missing and extra keys. It works only
        // because setDistinct() left no text blank or list empty, since some keys are removed in
        // that case.
        QCOMPARE(QSet<QString>(stored.begin(), stored.end()), QSet<QString>(expected.begin(), expected.end()));
        // Secrets are byte arrays in the store and never appear as clear text in the file.
        QFile file(temp->settingsFile());
        // Reads the file itself and not QSettings, so save() must already have reached the disk.
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        for (const KeyEntry& entry : keyTable()) {
            if (!isSecretRule(entry.rule))
                continue;
            QCOMPARE(store.value(QLatin1String(entry.key)).typeId(), QMetaType::QByteArray);
            const QVariant clear = fieldValue(record, entry);
            // A secret list is searched for by its first entry alone, so the check does not depend
            // on how the entries are joined.
            const QString text = clear.typeId() == QMetaType::QStringList ? clear.toStringList().first() : clear.toString();
            QVERIFY2(!content.contains(text.toUtf8()), entry.key);
        }
    }

    // Rows on both sides of a limit pin the range, and rows marked "kept" show that a value inside
    // it passes unchanged. The stored column is a QVariant because the store may hold text where a
    // number belongs.
    void loadClamps_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("interval 0") << "monitor/intervalMinutes" << QVariant(0) << 1;
        QTest::newRow("interval 500") << "monitor/intervalMinutes" << QVariant(500) << 120;
        // Text that is not a number converts to 0, which is then raised to the minimum of 1.
        QTest::newRow("interval text") << "monitor/intervalMinutes" << QVariant("often") << 1;
        QTest::newRow("web port 80") << "webstatus/port" << QVariant(80) << 1024;
        QTest::newRow("web port 70000") << "webstatus/port" << QVariant(70000) << 65535;
        QTest::newRow("smtp port kept") << "email/smtpPort" << QVariant(2525) << 2525;
        QTest::newRow("smtp port 70000") << "email/smtpPort" << QVariant(70000) << 65535;
        // 990 would be raised to 1024 by the web port's limit; the FTP port accepts it because its
        // own range starts at 1.
        QTest::newRow("ftp port kept") << "backup/ftpPort" << QVariant(990) << 990;
        QTest::newRow("ftp port 70000") << "backup/ftpPort" << QVariant(70000) << 65535;
        QTest::newRow("ftp port negative") << "backup/ftpPort" << QVariant(-21) << 1;
        QTest::newRow("power action") << "operations/criticalPowerAction" << QVariant(9) << 4;
        QTest::newRow("status interval") << "email/scheduledMinIntervalHours" << QVariant(500) << 168;
        QTest::newRow("event poll") << "alerts/windowsDiskEventPollSeconds" << QVariant(1) << 5;
        QTest::newRow("spin-down negative") << "control/spinDownIdleMinutes" << QVariant(-3) << 0;
        // Together with the row above: this key has a lower limit of 0, but 5000 is not cut.
        QTest::newRow("spin-down large") << "control/spinDownIdleMinutes" << QVariant(5000) << 5000;
        QTest::newRow("self-test hour") << "test/scheduledSelfTestHour" << QVariant(24) << 23;
        // Here -1 is itself an allowed value, so the lower limit is -1 and not 0.
        QTest::newRow("self-test day") << "test/scheduledSelfTestDayOfWeek" << QVariant(-9) << -1;
        QTest::newRow("acoustic") << "control/acousticLevel" << QVariant(300) << 255;
        QTest::newRow("backup day") << "backup/scheduledDayOfWeek" << QVariant(7) << 6;
        QTest::newRow("backup interval") << "backup/scheduledMinIntervalHours" << QVariant(-1) << 0;
        QTest::newRow("attachment") << "backup/emailAttachmentMaxMb" << QVariant(0) << 1;
        QTest::newRow("remote poll") << "remote/pollMinutes" << QVariant(2000) << 1440;
        QTest::newRow("webhook provider") << "webhook/provider" << QVariant(7) << 4;
        QTest::newRow("alert threshold unclamped") << "alerts/temperatureWarningC" << QVariant(500) << 500;
    }
    void loadClamps()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(int, expected);
        const AppSettings loaded = loadWithStored(key, stored);
        // Reads the result through the table entry of the same key, which also checks that the
        // entry points at the field this key is loaded into.
        QCOMPARE(fieldValue(loaded, entryFor(qPrintable(key))).toInt(), expected);
    }

    // Looks at the raw store, because load() clamps as well and would hide whether save() had done
    // so.
    void intervalClampedOnSaveOnly()
    {
        AppSettings record;
        record.intervalMinutes = 0;
        record.acousticLevel = 999; // clamped on load only
        record.save();
        QSettings store;
        QCOMPARE(store.value("monitor/intervalMinutes").toInt(), 1);
        QCOMPARE(store.value("control/acousticLevel").toInt(), 999);
    }

    void language_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zh_CN") << "zh_CN" << "zh_CN";
        // The match is exact, including case; anything else falls back to "en".
        QTest::newRow("other case") << "ZH_cn" << "en";
        QTest::newRow("other language") << "de" << "en";
        QTest::newRow("empty") << "" << "en";
    }
    void language()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        QCOMPARE(loadWithStored("ui/language", stored).language, expected);
    }

    void folderLists()
    {
        // The empty piece between the two semicolons is dropped, leaving two folders.
        QCOMPARE(loadWithStored("backup/panicPaths", "C:/a;;D:/b").panicBackupPaths, QStringList({"C:/a", "D:/b"}));
        AppSettings record;
        // Saving an empty list overwrites the stored text with an empty one and keeps the key,
        // unlike "remote/hosts", whose key is removed when the list is empty.
        record.save();
        QSettings store;
        QVERIFY(store.contains("backup/panicPaths"));
        QCOMPARE(store.value("backup/panicPaths").toString(), QString());
    }

    // Unquoted commas in a hand-edited file must not empty the value.
    void handEditedCommasKeepTheText()
    {
        QFile file(temp->settingsFile());
        // QFile does not create folders, and nothing has been saved yet that would have made this
        // one.
        QDir().mkpath(QFileInfo(file).absolutePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[email]\nrecipient=ops@example.org, boss@example.org\npassword=a,b\n");
        file.close();
        const AppSettings loaded = AppSettings::load();
        QCOMPARE(loaded.email.recipient, "ops@example.org, boss@example.org");
        // QSettings reads an unquoted comma as a list separator, here giving "a" and "b". Joining
        // them again with a comma and a blank keeps the text, though with a blank the file did not
        // have.
        QCOMPARE(loaded.email.password, "a, b");
    }

    void hostListsSplitOnLineBreaks()
    {
        // Both kinds of line break separate entries and empty lines vanish, but the blanks before
        // "Office" stay. The value is stored as plain text here and still loads; the save below
        // turns it into a byte array.
        const AppSettings loaded = loadWithStored("remote/hosts", "Lab|http://a:7630|k1\r\n\r\n  Office|http://b\n\n");
        QCOMPARE(loaded.remoteHosts, QStringList({"Lab|http://a:7630|k1", "  Office|http://b"}));
        AppSettings record = loaded;
        record.nasSnmpHosts = {"snmp|10.0.0.2|public"};
        record.save();
        QSettings store;
        QCOMPARE(store.value("remote/hosts").typeId(), QMetaType::QByteArray);
        QCOMPARE(AppSettings::load().nasSnmpHosts, record.nasSnmpHosts);
        record.remoteHosts.clear();
        record.save();
        // This store object was created before the last save. QSettings objects for the same file
        // share their data within a process, so it sees the removal at once.
        QVERIFY(!store.contains("remote/hosts"));
    }

    // With a blank URL, save() leaves out the URL, bot name and secret but still writes the
    // enabled switch and the provider.
    void webhookKeysFollowTheUrl()
    {
        AppSettings record;
        record.webhookUrl = "   ";
        record.webhookBotName = "bot";
        record.webhookSecret = "s3cret";
        record.webhookProvider = 2;
        record.save();
        QSettings store;
        for (const char* key : {"webhook/url", "webhook/botName", "webhook/secret"})
            QVERIFY2(!store.contains(key), key);
        QVERIFY(store.contains("webhook/enabled"));
        QCOMPARE(store.value("webhook/provider").toInt(), 2);

        // URL and bot name are trimmed on save; the secret is not, since blanks can be part of it.
        record.webhookUrl = "  https://hooks.example/x  ";
        record.webhookBotName = " bot ";
        record.webhookSecret = " keep blanks ";
        record.save();
        QCOMPARE(store.value("webhook/url").toString(), "https://hooks.example/x");
        QCOMPARE(store.value("webhook/botName").toString(), "bot");
        QCOMPARE(AppSettings::load().webhookSecret, " keep blanks ");
    }

    // Blanks only decide whether the key exists: a blank command removes it, any other is stored
    // as typed, leading blanks included.
    void archiveCommandRemovedWhenBlank()
    {
        AppSettings record;
        record.archiveCommand = "   ";
        record.save();
        QSettings store;
        QVERIFY(!store.contains("backup/archiveCommand"));
        record.archiveCommand = "  7z a %1";
        record.save();
        QCOMPARE(store.value("backup/archiveCommand").toString(), "  7z a %1");
    }

    void times()
    {
        const QDateTime utc(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
        QCOMPARE(loadWithStored("update/lastCheckAt", "2026-01-02T03:04:05Z").lastUpdateCheckAt, utc);
        // Text that cannot be parsed loads as an invalid time. Saving the record then removes the
        // key, so the bad text does not stay in the store.
        AppSettings broken = loadWithStored("backup/lastScheduledAt", "yesterday");
        QVERIFY(!broken.lastScheduledBackupAt.isValid());
        broken.lastUpdateCheckAt = utc;
        broken.save();
        QSettings store;
        QVERIFY(!store.contains("backup/lastScheduledAt"));
        QCOMPARE(store.value("update/lastCheckAt").toString(), "2026-01-02T03:04:05Z");
    }

    // The first part stores the marker key, "alerts/matrix/temperature/monitor", so the matrix
    // wins over the older flag. The second part stores a matrix key without the marker: the
    // monitor switch comes from the flag and the others stay on.
    void alertMatrixRule()
    {
        {
            QSettings store;
            store.setValue("alerts/matrix/temperature/monitor", false);
            store.setValue("alerts/onTemperature", true);
        }
        QCOMPARE(AppSettings::load().alerts.onTemperature, false);

        QSettings store;
        // Without clearing, the marker key of the first part would remain and the matrix would be
        // read again.
        store.clear();
        store.setValue("alerts/onHealthDrop", false);
        store.setValue("alerts/matrix/healthDrop/popup", false);
        store.sync();
        const AppSettings loaded = AppSettings::load();
        QCOMPARE(loaded.alertMatrix.healthDrop.monitor, false);
        QCOMPARE(loaded.alertMatrix.healthDrop.popup, true); // no matrix key is read without the marker key
        QCOMPARE(loaded.alerts.onHealthDrop, false);
    }

    // Tests each direction by itself, because a wrong key used by both save and load would cancel
    // out in a round trip.
    void matrixSwitchesHaveTheirOwnKeys()
    {
        AppSettings record;
        for (const MatrixCell& cell : kOffCells)
            (record.alertMatrix.*cell.row).*cell.column = false;
        copyAlertMatrixToFlags(record.alertMatrix, record.alerts);
        record.save();
        {
            QSettings store;
            int storedOff = 0;
            for (const QString& key : store.allKeys())
                storedOff += key.startsWith("alerts/matrix/") && !store.value(key).toBool();
            // Exactly eight false values means no switch was also written under a key belonging to
            // another one.
            QCOMPARE(storedOff, 8);
            // The default of true makes a missing key count as switched on, so it fails here.
            for (const MatrixCell& cell : kOffCells)
                QVERIFY2(!store.value(cell.key, true).toBool(), cell.key);
            store.clear();
            // Only these eight keys exist now, and the absent ones load as on. The first cell is
            // also the marker key, without which load() would ignore the other seven.
            for (const MatrixCell& cell : kOffCells)
                store.setValue(cell.key, false);
        }
        const AppSettings loaded = AppSettings::load();
        QCOMPARE(switchesOff(loaded.alertMatrix), 8);
        for (const MatrixCell& cell : kOffCells)
            QVERIFY2(!((loaded.alertMatrix.*cell.row).*cell.column), cell.key);
    }

    // The flags mirror only the monitor column of five rows. Each copy must leave everything else
    // in its target alone, such as the threshold of 33.
    void matrixCopiesTouchOnlyTheFiveSwitches()
    {
        AlertMatrix matrix;
        matrix.badSectors = {false, false, false, false};
        matrix.driveConnected.monitor = false;
        AlertConfig config;
        config.temperatureWarningC = 33;
        copyAlertMatrixToFlags(matrix, config);
        QCOMPARE(config.onNewBadSectors, false);
        QCOMPARE(config.onTemperature, true);
        QCOMPARE(config.temperatureWarningC, 33);

        config.onTemperature = false;
        config.onNewBadSectors = true;
        // The reverse copy turns the monitor switch of badSectors back on but leaves its email
        // off, and driveConnected, which has no flag, keeps its false.
        copyAlertFlagsToMatrix(config, matrix);
        QCOMPARE(matrix.temperature.monitor, false);
        QCOMPARE(matrix.temperature.popup, true);
        QCOMPARE(matrix.badSectors.monitor, true);
        QCOMPARE(matrix.badSectors.email, false);
        QCOMPARE(matrix.driveConnected.monitor, false);
    }

    // Even a value placed in the store by hand is ignored on load.
    void startWithWindowsIsNeverStored()
    {
        QCOMPARE(loadWithStored("ui/startWithWindows", true).startWithWindows, false);
    }

    void portableDataFolderMovesTheStore()
    {
        QTemporaryDir portable;
        {
            QSettings store;
            // The blanks around the path check that it is trimmed before use.
            store.setValue("ui/portableDataFolder", "  " + portable.path() + "  ");
        }
        // From here on, default QSettings objects open the store in the portable folder, so the
        // load and save below work there.
        QCOMPARE(applyPortableDataFolder(), portable.path());
        AppSettings record = AppSettings::load();
        QCOMPARE(record.portableDataFolder, QString()); // the folder's store is a new one
        record.darkTheme = true;
        record.save();
        QVERIFY(QFile::exists(portable.filePath("Tolvane/Tolvane.conf")));
        // Back in the first store, the dark theme must still be off: the save went to the portable
        // folder alone.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, temp->dir.path());
        QCOMPARE(AppSettings::load().darkTheme, false);
    }

    // Another user's folder where the store belongs: its settings (and the portable
    // folder they may name) are not read, and nothing is written there; the run keeps
    // a store of its own.
    void storeInAFolderOfAnotherUserIsNeitherReadNorWritten()
    {
        const QString folder = testsupport::foreignFolder(temp->dir.path(), QStringLiteral("Tolvane"));
        QVERIFY(!folder.isEmpty());
        const QString conf = folder + QStringLiteral("/Tolvane.conf");
        const bool real = ::geteuid() == 0; // as root the folder is real and may hold a store
        if (real) {
            {
                // Names the file and format directly, so the default path plays no part. The scope
                // ends before the folder is given away, so the values are on disk by then.
                QSettings planted(conf, QSettings::IniFormat);
                planted.setValue("ui/darkTheme", true);
                planted.setValue("ui/portableDataFolder", temp->dir.filePath("elsewhere"));
            }
            QVERIFY(testsupport::giveToAnotherUser(folder));
        }
        const QByteArray before = testsupport::readFile(conf);
        // Expected messages have to be registered before the call that prints them, and QtTest
        // fails the test if one does not appear.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Refused (folder )?.*/Tolvane: ") + testsupport::foreignFolderReason()));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Settings: this run keeps its settings in ")));
        // An empty result shows that the portable folder named in the planted store was not
        // followed.
        QCOMPARE(applyPortableDataFolder(), QString());
        AppSettings record = AppSettings::load();
        QCOMPARE(record.darkTheme, false);
        record.language = QStringLiteral("zh_CN");
        record.save();
        QCOMPARE(AppSettings::load().language, QStringLiteral("zh_CN")); // this run's store
        QVERIFY(!QSettings().fileName().startsWith(folder));
        QCOMPARE(testsupport::readFile(conf), before);
        // Compares the full listing, hidden entries included, so a lock or temporary file left in
        // the folder would fail the test too.
        if (real)
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{QStringLiteral("Tolvane.conf")});
        QVERIFY(!QFileInfo::exists(temp->dir.filePath("elsewhere")));
        // Undoes the redirection to the run's own store, so the default path points at the test's
        // folder again.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, temp->dir.path());
    }

    // A link where the store's file belongs, to a store of this user elsewhere: its
    // settings (and the portable folder they name) are not used, nothing is written
    // through it, and the run keeps a store of its own.
    void storeFileBehindALinkIsNeitherUsedNorWritten()
    {
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("Tolvane.conf"));
        {
            QSettings planted(target, QSettings::IniFormat);
            planted.setValue("ui/darkTheme", true);
            planted.setValue("ui/portableDataFolder", elsewhere.filePath("portable"));
        }
        const QByteArray before = testsupport::readFile(target);
        // TempStore creates only the outer folder; the one that holds the settings file must exist
        // before a link can be placed in it.
        QVERIFY(QDir().mkpath(QFileInfo(temp->settingsFile()).absolutePath()));
        QVERIFY(QFile::link(target, temp->settingsFile()));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Refused .*/Tolvane/Tolvane.conf: it is a symbolic link")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Settings: this run keeps its settings in ")));
        QCOMPARE(applyPortableDataFolder(), QString());
        AppSettings record = AppSettings::load();
        QCOMPARE(record.darkTheme, false);
        record.ntpServer = QStringLiteral("time.behind-a-link.test");
        record.save();
        QCOMPARE(AppSettings::load().ntpServer, record.ntpServer); // this run's store
        QCOMPARE(testsupport::readFile(target), before);
        // The link itself must also survive: a save that replaced it with a regular file would
        // leave the target unchanged and pass the check above.
        QVERIFY(QFileInfo(temp->settingsFile()).isSymLink());
        QVERIFY(!QFileInfo::exists(elsewhere.filePath("portable")));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, temp->dir.path());
    }
};

KESTROVA_TEST_CLASS(AppSettingsTest)
#include "test_appsettings.moc"
