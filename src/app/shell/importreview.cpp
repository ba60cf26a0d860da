#include "app/shell/importreview.h"

#include "app/settings/appsettings.h"

#include <QSettings>

namespace {

const QStringList kExternalProgramKeys = {QStringLiteral("operations/runExternalOnCritical"),
                                          QStringLiteral("operations/externalProgramPath"),
                                          QStringLiteral("operations/externalProgramArguments")};
const QString kArchiveCommand = QStringLiteral("backup/archiveCommand");
const QStringList kNetworkExposureKeys = {QStringLiteral("webstatus/enabled"), QStringLiteral("webstatus/localhostOnly")};
const QString kWebPassword = QStringLiteral("webstatus/password");

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray() && a.typeId() == b.typeId();
    return a.isValid() == b.isValid() && a.toString() == b.toString();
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

    const bool runsProgram = after.value(kExternalProgramKeys[0], false).toBool()
        && !after.value(kExternalProgramKeys[1]).toString().trimmed().isEmpty();
    if (runsProgram && after.changesAny(kExternalProgramKeys))
        appendPresent(keys, incoming, kExternalProgramKeys);

    if (!after.value(kArchiveCommand).toString().trimmed().isEmpty() && after.changes(kArchiveCommand))
        keys << kArchiveCommand;

    const bool exposed = after.value(kNetworkExposureKeys[0], false).toBool() && !after.value(kNetworkExposureKeys[1], true).toBool()
        && readSecretValue(after.value(kWebPassword)).isEmpty();
    if (exposed && after.changesAny(kNetworkExposureKeys + QStringList{kWebPassword}))
        appendPresent(keys, incoming, kNetworkExposureKeys);
    return keys;
}

void applyImportedValues(QSettings& store, const ImportedValues& incoming, const ImportConfirmation& confirm, QStringList* heldBack)
{
    QStringList sensitive = keysNeedingConfirmation(store, incoming);
    if (!sensitive.isEmpty() && confirm && confirm(sensitive))
        sensitive.clear();
    for (const auto& [key, value] : incoming) {
        if (!sensitive.contains(key))
            store.setValue(key, value);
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
