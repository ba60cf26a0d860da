/*
 * Writes and reads the project file, which holds the backup settings twice: as BackupProject keys
 * taken from the record and within a full copy of the store under Configuration. The pair tables
 * drive both directions, so a key added to one is both exported and imported. Export saves the
 * record before it copies the store. Import gathers both parts into one ordered list, and only
 * applyImportToStore changes the store, after the file's checks have passed.
 */
#include "app/settings/appsettings.h"
#include "app/settings/settingskeytable.h"
#include "app/shell/configbackup.h"
#include "platform/security/privatefiles.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSettings>
#include <type_traits>

namespace {

// The backup project blocks: each project key with the store key it is written
// from and restored to, in file order.
const char* const kPanicBlock[][2] = {
    {"BackupProject/PanicEnabled", "backup/panicEnabled"},
    {"BackupProject/Paths", "backup/panicPaths"},
    {"BackupProject/FtpEnabled", "backup/ftpEnabled"},
    {"BackupProject/FtpHost", "backup/ftpHost"},
    {"BackupProject/FtpPort", "backup/ftpPort"},
    {"BackupProject/FtpRemotePath", "backup/ftpRemotePath"},
    {"BackupProject/FtpUser", "backup/ftpUser"},
};
// Handled as a unit on import: once ScheduledEnabled is present, all four keys are passed on, an
// absent one as an invalid QVariant.
const char* const kScheduledBlock[][2] = {
    {"BackupProject/ScheduledEnabled", "backup/scheduledEnabled"},
    {"BackupProject/ScheduledPaths", "backup/scheduledPaths"},
    {"BackupProject/ScheduledDestination", "backup/scheduledDestination"},
    {"BackupProject/ScheduledHour", "backup/scheduledHour"},
};
// Copied only when present in the file.
const char* const kScheduledOptional[][2] = {
    {"BackupProject/ScheduledDayOfWeek", "backup/scheduledDayOfWeek"},
    {"BackupProject/ScheduledMinIntervalHours", "backup/scheduledMinIntervalHours"},
    {"BackupProject/ScheduledUploadFtp", "backup/scheduledUploadFtp"},
    {"BackupProject/ScheduledOnlyOnProblemDisks", "backup/scheduledOnlyOnProblemDisks"},
};
const char* const kArchiveBlock[][2] = {
    {"BackupProject/ArchiveAfterCopy", "backup/archiveAfterCopy"},
    {"BackupProject/ArchiveCommand", "backup/archiveCommand"},
};

// The project text of the settings field behind a store key: path lists joined
// with ";", everything else as the field holds it.
QVariant projectValue(AppSettings& record, const char* storeKey)
{
    // The store key must match a table entry exactly, including case. The entry's field function
    // then yields a reference into the record, so unsaved values are what gets written.
    for (const settingskeys::KeyEntry& entry : settingskeys::keyTable()) {
        if (qstrcmp(entry.key, storeKey) != 0)
            continue;
        return std::visit(
            [&record](auto field) -> QVariant {
                // decltype gives a const reference here, so decay_t must strip it before the type
                // comparison can match. The list /a, /b becomes "/a;/b", while a bool or int keeps
                // its type.
                const auto& value = field(record);
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, QStringList>)
                    return value.join(QLatin1Char(';'));
                else
                    return QVariant::fromValue(value);
            },
            entry.field);
    }
    // Reached only when a block names a store key that the table lacks: debug builds stop here,
    // release builds return an invalid value.
    Q_ASSERT_X(false, "projectValue", storeKey);
    return {};
}

// N is deduced from the array, so blocks of different lengths need no separate count.
template <size_t N>
void writeBlock(QSettings& file, const char* const (&block)[N][2], AppSettings& record)
{
    for (const auto& pair : block)
        file.setValue(QLatin1String(pair[0]), projectValue(record, pair[1]));
}

template <size_t N>
void copyBlock(const QSettings& file, const char* const (&block)[N][2], ImportedValues& values, bool onlyPresent = false)
{
    for (const auto& pair : block) {
        const QString from = QLatin1String(pair[0]);
        // With onlyPresent an absent key adds nothing to the list, so the import carries no value
        // for it from this block.
        if (!onlyPresent || file.contains(from))
            values.append({QLatin1String(pair[1]), file.value(from)});
    }
}

void setError(QString* error, const char* text)
{
    if (error)
        *error = QLatin1String(text);
}

} // namespace

bool exportEbkProject(const QString& path, const AppSettings& settings, QString* error)
{
    if (isLiveSettingsFile(path)) {
        setError(error, "The project file cannot be the live settings file.");
        return false;
    }
    // It carries the whole configuration: private whatever the umask (the settings
    // writer keeps the mode of the file it rewrites).
    platform::preparePrivateFile(path);
    QSettings file(path, QSettings::IniFormat);
    file.clear();
    // importEbkProject refuses a file whose version is not above 0, so this key must be written.
    file.setValue(QStringLiteral("KestrovaEbk/FormatVersion"), 1);
    file.setValue(QStringLiteral("KestrovaEbk/Product"), QStringLiteral("Kestrova"));
    file.setValue(QStringLiteral("KestrovaEbk/CreatedAt"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate));

    AppSettings record = settings; // the key table reaches fields through a writable record
    writeBlock(file, kPanicBlock, record);
    writeBlock(file, kScheduledBlock, record);
    writeBlock(file, kScheduledOptional, record);
    writeBlock(file, kArchiveBlock, record);

    // Must come before the store is copied, or the Configuration part could hold older values than
    // the BackupProject part written from the same record.
    settings.save();
    const QSettings store;
    // The prefix keeps the copy apart from the project blocks: backup/ftpHost is stored as
    // Configuration/backup/ftpHost, beside BackupProject/FtpHost.
    for (const QString& key : store.allKeys())
        file.setValue(QStringLiteral("Configuration/") + key, store.value(key));
    file.sync();
    if (file.status() != QSettings::NoError) {
        setError(error, "Failed to write .ebk project file.");
        return false;
    }
    return true;
}

bool importEbkProject(const QString& path, QString* error, const ImportConfirmation& confirm, QStringList* heldBack)
{
    // QSettings opens a missing file without an error, which would otherwise surface as a
    // misleading version message.
    if (!QFileInfo::exists(path)) {
        setError(error, "Project file not found.");
        return false;
    }
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        setError(error, "Unable to read .ebk project file.");
        return false;
    }
    // A missing or non-numeric version reads as 0 and is refused; any positive number is accepted.
    if (file.value(QStringLiteral("KestrovaEbk/FormatVersion"), 0).toInt() <= 0) {
        setError(error, "Unsupported or missing Kestrova .ebk format version.");
        return false;
    }

    ImportedValues values;
    file.beginGroup(QStringLiteral("Configuration"));
    // Inside the group, allKeys() and value() use names without the prefix, so
    // Configuration/backup/ftpPort is listed as the store key backup/ftpPort.
    for (const QString& key : file.allKeys())
        values.append({key, file.value(key)});
    // The group must end before the BackupProject lookups, which would otherwise search below
    // Configuration.
    file.endGroup();
    // The backup project follows the configuration copy, so its keys win.
    if (file.contains(QStringLiteral("BackupProject/PanicEnabled")))
        copyBlock(file, kPanicBlock, values);
    // The Enabled key marks whether the file has this block; without it the schedule comes from
    // the configuration copy alone.
    if (file.contains(QStringLiteral("BackupProject/ScheduledEnabled"))) {
        copyBlock(file, kScheduledBlock, values);
        copyBlock(file, kScheduledOptional, values, true);
    }
    if (file.contains(QStringLiteral("BackupProject/ArchiveAfterCopy")))
        copyBlock(file, kArchiveBlock, values);

    return applyImportToStore(values, confirm, heldBack, error, "Failed to apply imported .ebk project.");
}
