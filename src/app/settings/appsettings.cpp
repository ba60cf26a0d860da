/*
 * Loads and saves the application's settings record by walking the key table, with the type of
 * each field choosing the conversion and the entry's rule adding clamping, protection or removal.
 * Secrets pass through readSecretValue on the way in and protectSecretValue on the way out; stored
 * bytes that cannot be decrypted travel in the record so that a save can put them back. After the
 * table, loading brings the alert matrix and the enable flags into agreement.
 */
#include "app/settings/appsettings.h"

#include "app/settings/settingskeytable.h"
#include "platform/security/dataprotection.h"

#include <QRegularExpression>
#include <QSettings>
#include <QtGlobal>

using namespace settingskeys;

namespace {

QString keyOf(const KeyEntry& entry) { return QLatin1String(entry.key); }

// A secret field of the record as loaded: clear text, or remembered stored bytes
// when they cannot be decrypted here.
QString loadSecret(QSettings& store, const QString& key, AppSettings& record)
{
    // An absent key gives an invalid value, which reads as empty text and does not count as a
    // failed decryption.
    const QVariant stored = store.value(key);
    bool decrypted = true;
    const QString clear = readSecretValue(stored, &decrypted);
    if (!decrypted) {
        record.undecryptableSecrets.insert(key, stored.toByteArray());
        qWarning("Settings: the stored value of %s cannot be decrypted for this user; it is kept until replaced",
                 qPrintable(key));
    }
    return clear;
}

// The fallback is bounded too, so a default must lie within the range of its table entry. Text
// that is no number reads as 0 and is then bounded: for a range of 1 to 120 it gives 1.
int loadInt(QSettings& store, const KeyEntry& entry, int fallback)
{
    const int value = store.value(keyOf(entry), fallback).toInt();
    switch (entry.rule) {
    case Rule::ClampOnLoad:
    case Rule::ClampOnLoadAndSave: return qBound(entry.min, value, entry.max);
    case Rule::NonNegativeOnLoad: return qMax(0, value);
    default: return value;
    }
}

QString loadString(QSettings& store, const KeyEntry& entry, const QString& fallback, AppSettings& record)
{
    const QString key = keyOf(entry);
    // The presence test keeps an absent secret at its default, while a stored empty one loads as
    // empty.
    if (isSecretRule(entry.rule))
        return store.contains(key) ? loadSecret(store, key, record) : fallback;
    const QString value = storedSettingText(store.value(key, fallback));
    // Any stored value other than "zh_CN" falls back to English.
    if (entry.rule == Rule::Language)
        return value == QLatin1String("zh_CN") ? value : QStringLiteral("en");
    return value;
}

QStringList loadList(QSettings& store, const KeyEntry& entry, AppSettings& record)
{
    const QString key = keyOf(entry);
    // Host lists are protected as one text with a host on each line, the form saveList writes.
    // Other lists are plain text separated by ";". Empty pieces are dropped in both.
    if (entry.rule == Rule::HostList) {
        static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n]+"));
        return loadSecret(store, key, record).split(lineBreaks, Qt::SkipEmptyParts);
    }
    return storedSettingText(store.value(key)).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

QDateTime loadTime(QSettings& store, const KeyEntry& entry)
{
    const QString text = storedSettingText(store.value(keyOf(entry)));
    // Text that is no ISO date gives an invalid time, and the next save then removes the key.
    return text.isEmpty() ? QDateTime() : QDateTime::fromString(text, Qt::ISODate);
}

// Writes a secret in protected form. A secret that could not be decrypted at load
// and was not replaced goes back exactly as it was stored.
void saveSecret(QSettings& store, const QString& key, const QString& clear, bool removeWhenEmpty,
                const AppSettings& record)
{
    // Must come before the removal test, or a startup password that could not be decrypted would
    // be deleted by the next save.
    if (clear.isEmpty() && record.undecryptableSecrets.contains(key)) {
        store.setValue(key, record.undecryptableSecrets.value(key));
        return;
    }
    if (clear.isEmpty() && removeWhenEmpty) {
        store.remove(key);
        return;
    }
    // Empty text that is not to be removed gives a valid empty value here, so it is written and
    // replaces the earlier secret.
    const QVariant stored = protectSecretValue(clear);
    if (!stored.isValid()) {
        // Never fall back to clear text; the previous stored value stays.
        qWarning("Settings: %s not saved: data protection is unavailable", qPrintable(key));
        return;
    }
    store.setValue(key, stored);
}

void saveString(QSettings& store, const KeyEntry& entry, const QString& value, const AppSettings& record)
{
    const QString key = keyOf(entry);
    // Taken from the record and not from the store, so the order of the webhook entries in the
    // table does not matter. A blank address removes the other webhook texts and the secret as
    // well, even one kept because it could not be decrypted.
    const bool webhookRemoved = record.webhookUrl.trimmed().isEmpty();
    switch (entry.rule) {
    case Rule::Secret: saveSecret(store, key, value, false, record); return;
    case Rule::SecretRemovedWhenEmpty: saveSecret(store, key, value, true, record); return;
    case Rule::WebhookSecret:
        if (webhookRemoved)
            store.remove(key);
        else
            saveSecret(store, key, value, false, record);
        return;
    case Rule::WebhookText:
        if (webhookRemoved)
            store.remove(key);
        else
            store.setValue(key, value.trimmed());
        return;
    case Rule::RemovedWhenBlank:
        // Only the test trims; a command that is not blank keeps its spaces.
        if (value.trimmed().isEmpty())
            store.remove(key);
        else
            store.setValue(key, value);
        return;
    default: store.setValue(key, value); return;
    }
}

void saveList(QSettings& store, const KeyEntry& entry, const QStringList& value, const AppSettings& record)
{
    const QString key = keyOf(entry);
    if (entry.rule != Rule::HostList) {
        store.setValue(key, value.join(QLatin1Char(';')));
        return;
    }
    // An empty list with remembered bytes goes on to saveSecret, which restores those bytes;
    // removing the key here would lose them.
    if (value.isEmpty() && !record.undecryptableSecrets.contains(key))
        store.remove(key);
    else
        saveSecret(store, key, value.join(QLatin1Char('\n')), false, record);
}

} // namespace

AppSettings AppSettings::load()
{
    QSettings store;
    return loadFrom(store);
}

void AppSettings::save() const
{
    QSettings store;
    makeSettingsStorePrivate(store);
    saveTo(store);
}

AppSettings AppSettings::loadFrom(QSettings& store)
{
    AppSettings record; // startWithWindows has no key and keeps its default
    for (const KeyEntry& entry : keyTable()) {
        // Defaults come from a default record; the fields of `record` are still defaults here.
        std::visit(Overload{
                       [&](BoolField f) { f(record) = store.value(keyOf(entry), f(record)).toBool(); },
                       [&](IntField f) { f(record) = loadInt(store, entry, f(record)); },
                       [&](StringField f) { f(record) = loadString(store, entry, f(record), record); },
                       [&](ListField f) { f(record) = loadList(store, entry, record); },
                       [&](TimeField f) { f(record) = loadTime(store, entry); },
                   },
                   entry.field);
    }

    // One key stands for the whole matrix, since saveTo writes the rows together. When it is
    // present the matrix decides and overwrites the flags just loaded; otherwise the flags fill
    // the monitor switches, and popup, tray and email stay on by default.
    if (store.contains(QStringLiteral("alerts/matrix/temperature/monitor"))) {
        for (const MatrixRow& row : matrixRows())
            loadAlertMatrixRow(store, QLatin1String(row.prefix), record.alertMatrix.*(row.row));
        copyAlertMatrixToFlags(record.alertMatrix, record.alerts);
    } else {
        copyAlertFlagsToMatrix(record.alerts, record.alertMatrix);
    }
    return record;
}

void AppSettings::saveTo(QSettings& store) const
{
    // The accessors hand out references; they are only read from here.
    AppSettings& self = const_cast<AppSettings&>(*this);
    for (const KeyEntry& entry : keyTable()) {
        const QString key = keyOf(entry);
        std::visit(Overload{
                       [&](BoolField f) { store.setValue(key, f(self)); },
                       [&](IntField f) {
                           // Other integer rules write the value as it is and correct it at load:
                           // an interval of 500 minutes is stored as 120, but a web status port of
                           // 80 is stored as 80 and loads as 1024.
                           const int v = f(self);
                           store.setValue(key, entry.rule == Rule::ClampOnLoadAndSave ? qBound(entry.min, v, entry.max) : v);
                       },
                       [&](StringField f) { saveString(store, entry, f(self), *this); },
                       [&](ListField f) { saveList(store, entry, f(self), *this); },
                       [&](TimeField f) {
                           const QDateTime& t = f(self);
                           // ISO text holds whole seconds, so fractions are lost. An invalid time
                           // removes the key, which loads as invalid again.
                           if (t.isValid())
                               store.setValue(key, t.toString(Qt::ISODate));
                           else
                               store.remove(key);
                       },
                   },
                   entry.field);
    }
    // At the next load these rows win over the flags, so a flag changed without its monitor switch
    // is lost.
    for (const MatrixRow& row : matrixRows())
        saveAlertMatrixRow(store, QLatin1String(row.prefix), alertMatrix.*(row.row));
}

void loadAlertMatrixRow(QSettings& store, const QString& prefix, AlertMatrixEntry& row)
{
    // The order must be that of matrixColumns(), because the loop pairs switch and key name by
    // index.
    bool* switches[] = {&row.monitor, &row.popup, &row.tray, &row.email};
    for (size_t i = 0; i < matrixColumns().size(); ++i)
        *switches[i] = store.value(prefix + QLatin1String(matrixColumns()[i]), true).toBool();
}

void saveAlertMatrixRow(QSettings& store, const QString& prefix, const AlertMatrixEntry& row)
{
    const bool switches[] = {row.monitor, row.popup, row.tray, row.email};
    for (size_t i = 0; i < matrixColumns().size(); ++i)
        store.setValue(prefix + QLatin1String(matrixColumns()[i]), switches[i]);
}

QString storedSettingText(const QVariant& value)
{
    // An INI file edited by hand holds "a, b" unquoted, which the settings library
    // reads as a list; its elements are joined again so the text is not lost.
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1String(", ")) : value.toString();
}

QVariant protectSecretValue(const QString& clear)
{
    // Stored as text and not as bytes, so reading it back needs no decryption.
    if (clear.isEmpty())
        return QString();
    QString error;
    const auto stored = platform::currentDataProtection().protect(clear.toUtf8(), &error);
    if (!stored) {
        qWarning("Settings: cannot protect a secret: %s", qPrintable(error));
        return QVariant();
    }
    return *stored;
}

QString readSecretValue(const QVariant& stored, bool* decrypted)
{
    if (decrypted)
        *decrypted = true;
    // The stored type tells the forms apart. Clear text found here is written in protected form
    // the next time its field is saved.
    if (stored.typeId() != QMetaType::QByteArray)
        return storedSettingText(stored);
    const QByteArray bytes = stored.toByteArray();
    // Empty bytes mean an empty secret, not a failure, so *decrypted stays true.
    if (bytes.isEmpty())
        return QString();
    const auto clear = platform::currentDataProtection().unprotect(bytes);
    if (!clear) {
        if (decrypted)
            *decrypted = false;
        return QString();
    }
    return QString::fromUtf8(*clear);
}

