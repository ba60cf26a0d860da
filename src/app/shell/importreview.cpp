#include "app/shell/importreview.h"

#include "app/settings/appsettings.h"
#include "app/settings/settingskeytable.h"

#include <QSettings>

namespace {

const QStringList kExternalProgramKeys = {QStringLiteral("operations/runExternalOnCritical"),
                                          QStringLiteral("operations/externalProgramPath"),
                                          QStringLiteral("operations/externalProgramArguments")};
const QString kArchiveCommand = QStringLiteral("backup/archiveCommand");
const QStringList kNetworkExposureKeys = {QStringLiteral("webstatus/enabled"), QStringLiteral("webstatus/localhostOnly")};
const QString kWebPassword = QStringLiteral("webstatus/password");
// Moves the whole store at the next start, to a folder whose own store may carry
// any of the keys above unreviewed.
const QString kPortableFolder = QStringLiteral("ui/portableDataFolder");

bool isSecretKey(const QString& key)
{
    for (const settingskeys::KeyEntry& entry : settingskeys::keyTable()) {
        if (key == QLatin1String(entry.key))
            return settingskeys::isSecretRule(entry.rule);
    }
    return false;
}

// Secrets arrive as the file holds them: protected bytes stay as they are, clear
// text is protected before it reaches the store. Invalid when it cannot be.
QVariant storedForm(const QString& key, const QVariant& value)
{
    if (!isSecretKey(key) || value.typeId() == QMetaType::QByteArray)
        return value;
    const QString clear = readSecretValue(value);
    return clear.isEmpty() ? QVariant(QString()) : protectSecretValue(clear);
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray() && a.typeId() == b.typeId();
    return a.isValid() == b.isValid() && storedSettingText(a) == storedSettingText(b);
}

// The store as it would be after the import, for the keys the rules look at.
struct Outcome {
    const QSettings& store;
    const ImportedValues& incoming;

    QVariant value(const QString& key, const QVariant& fallback = QVariant()) const
    {
        for (auto it = incoming.crbegin(); it != incoming.crend(); ++it) {
            if (it->first == key)
                return it->second;
        }
        return store.value(key, fallback);
    }
    bool changes(const QString& key) const
    {
        for (const auto& [k, v] : incoming) {
            if (k == key && !sameValue(v, store.value(key)))
                return true;
        }
        return false;
    }
    bool changesAny(const QStringList& keys) const
    {
        for (const QString& key : keys) {
            if (changes(key))
                return true;
        }
        return false;
    }
};

void appendPresent(QStringList& out, const ImportedValues& incoming, const QStringList& keys)
{
    for (const QString& key : keys) {
        for (const auto& [k, v] : incoming) {
            if (k == key && !out.contains(key)) {
                out << key;
                break;
            }
        }
    }
}

} // namespace

QStringList keysNeedingConfirmation(const QSettings& store, const ImportedValues& incoming)
{
    const Outcome after{store, incoming};
    QStringList keys;

    // Texts are read the way loading reads them, so a value the file writes as a
    // list cannot slip through as "empty" here and load as a program path.
    const auto text = [&after](const QString& key) { return storedSettingText(after.value(key)).trimmed(); };
    const bool runsProgram = after.value(kExternalProgramKeys[0], false).toBool() && !text(kExternalProgramKeys[1]).isEmpty();
    if (runsProgram && after.changesAny(kExternalProgramKeys))
        appendPresent(keys, incoming, kExternalProgramKeys);

    if (!text(kArchiveCommand).isEmpty() && after.changes(kArchiveCommand))
        keys << kArchiveCommand;

    const bool exposed = after.value(kNetworkExposureKeys[0], false).toBool() && !after.value(kNetworkExposureKeys[1], true).toBool()
        && readSecretValue(after.value(kWebPassword)).isEmpty();
    if (exposed && after.changesAny(kNetworkExposureKeys + QStringList{kWebPassword}))
        appendPresent(keys, incoming, kNetworkExposureKeys);

    if (!text(kPortableFolder).isEmpty() && after.changes(kPortableFolder))
        keys << kPortableFolder;
    return keys;
}

void applyImportedValues(QSettings& store, const ImportedValues& incoming, const ImportConfirmation& confirm, QStringList* heldBack)
{
    QStringList sensitive = keysNeedingConfirmation(store, incoming);
    if (!sensitive.isEmpty() && confirm && confirm(sensitive))
        sensitive.clear();
    for (const auto& [key, value] : incoming) {
        if (sensitive.contains(key))
            continue;
        const QVariant stored = storedForm(key, value);
        if (stored.isValid())
            store.setValue(key, stored);
        else
            qWarning("Settings: imported %s not applied: data protection is unavailable", qPrintable(key));
    }
    if (heldBack)
        *heldBack = sensitive;
}

QString heldBackNotice(const QStringList& heldBack)
{
    if (heldBack.isEmpty())
        return QString();
    return QStringLiteral("Not applied without confirmation: %1").arg(heldBack.join(QStringLiteral(", ")));
}
