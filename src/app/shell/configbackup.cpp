/*
 * Copies the settings store to an INI file and back, key by key and without interpreting values. A
 * backup replaces the target's contents. A restore first collects the file's values in a list and
 * hands it to applyImportToStore, which passes it through the confirmation step and then syncs the
 * store.
 */
#include "app/shell/configbackup.h"

#include "app/settings/appsettings.h"
#include "platform/security/privatefiles.h"

#include <QFileInfo>
#include <QSettings>

bool isLiveSettingsFile(const QString& path)
{
    const QFileInfo target(path);
    const QFileInfo live(QSettings().fileName());
    // Canonical paths see through links, but are empty for a missing file, so two missing files
    // would compare equal; absolute paths cover that case.
    if (target.exists() && live.exists())
        return target.canonicalFilePath() == live.canonicalFilePath();
    return target.absoluteFilePath() == live.absoluteFilePath();
}

bool backupConfigurationToFile(const QString& path, QString* error)
{
    // Clearing the target first would wipe the configuration it is meant to save.
    if (isLiveSettingsFile(path)) {
        if (error)
            *error = QStringLiteral("The backup file cannot be the live settings file.");
        return false;
    }
    // It carries the whole configuration: private whatever the umask (the settings
    // writer keeps the mode of the file it rewrites).
    platform::preparePrivateFile(path);
    const QSettings store;
    QSettings file(path, QSettings::IniFormat);
    // Drops keys of an earlier backup that the store no longer has.
    file.clear();
    for (const QString& key : store.allKeys())
        file.setValue(key, store.value(key));
    // Forces the write now; otherwise it could fail after status() was checked.
    file.sync();
    if (file.status() != QSettings::NoError) {
        if (error)
            *error = QStringLiteral("Failed to write configuration file.");
        return false;
    }
    return true;
}

bool restoreConfigurationFromFile(const QString& path, QString* error, const ImportConfirmation& confirm, QStringList* heldBack)
{
    const QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        if (error)
            *error = QStringLiteral("Unable to read configuration file.");
        return false;
    }
    const QStringList keys = file.allKeys();
    // A missing file opens without an error and simply has no keys, so it ends here.
    if (keys.isEmpty()) {
        if (error)
            *error = QStringLiteral("Configuration file contains no settings.");
        return false;
    }
    ImportedValues values;
    for (const QString& key : keys)
        values.append({key, file.value(key)});

    return applyImportToStore(values, confirm, heldBack, error, "Failed to apply imported configuration.");
}

bool applyImportToStore(const ImportedValues& values, const ImportConfirmation& confirm, QStringList* heldBack, QString* error,
                        const char* failureText)
{
    QSettings store;
    makeSettingsStorePrivate(store);
    QStringList held;
    applyImportedValues(store, values, confirm, &held);
    if (heldBack)
        *heldBack = held;
    store.sync();
    if (store.status() != QSettings::NoError) {
        if (error)
            *error = QLatin1String(failureText);
        return false;
    }
    // Also written on success, so callers must go by the return value, not by whether *error has
    // text.
    if (error)
        *error = heldBackNotice(held);
    return true;
}
