/*
 * Keeps a set of strings, one for each disk and alert type whose actions ran, and mirrors it to a
 * JSON file. The constructor reads the file once; after that the set in memory leads, and latch(),
 * releaseCleared() and moveDiskKey() rewrite the whole file only when the set changed. allows()
 * only looks a record up, so the record stays allowed until latch() is called for it.
 * releaseCleared() takes entries out again when a scan shows their condition gone.
 */
#include "services/monitoring/criticalactionlatch.h"

#include "app/history/historydatabase.h"
#include "platform/security/privatefiles.h"
#include "services/alerts/alerttypes.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

QString folderOf(const QString& filePath)
{
    return QFileInfo(filePath).absolutePath();
}

} // namespace

CriticalActionLatch::CriticalActionLatch(QString filePath) : m_filePath(std::move(filePath))
{
    load();
}

QString CriticalActionLatch::defaultFilePath()
{
    return QFileInfo(HistoryDatabase::defaultDatabasePath()).dir().filePath(QStringLiteral("critical-actions.json"));
}

void CriticalActionLatch::moveDiskKey(const QString& oldKey, const QString& newKey)
{
    bool changed = false;
    // Loops over a copy, because the body removes from and inserts into m_keys, which would
    // invalidate iterators into the set itself.
    for (const QString& key : QSet<QString>(m_keys)) {
        if (key.section(QLatin1Char('\n'), 0, 0) != oldKey)
            continue;
        m_keys.remove(key);
        // Section 1 onwards is the alert type, so moving "A" to "B" turns "A\nhealth" into
        // "B\nhealth". If that entry exists already, the set merges the two.
        m_keys.insert(keyOf(newKey, key.section(QLatin1Char('\n'), 1)));
        changed = true;
    }
    if (changed)
        save();
}

bool CriticalActionLatch::isLastingCondition(const AlertRecord& record)
{
    // An empty disk key would make unrelated records share one entry, so such records are not
    // latched; load() drops entries without a disk key too.
    return record.alertType != AlertTypes::windowsDiskEvent && !record.diskKey.isEmpty();
}

QString CriticalActionLatch::keyOf(const QString& diskKey, const QString& alertType)
{
    // Splitting at the first line break gives both parts back, which holds as long as the disk key
    // itself contains none.
    return diskKey + QLatin1Char('\n') + alertType;
}

bool CriticalActionLatch::allows(const AlertRecord& record) const
{
    return !isLastingCondition(record) || !m_keys.contains(keyOf(record.diskKey, record.alertType));
}

void CriticalActionLatch::latch(const AlertRecord& record)
{
    if (!isLastingCondition(record))
        return;
    const QString key = keyOf(record.diskKey, record.alertType);
    // A repeat ends here, so a condition that every scan raises does not rewrite the file each
    // time.
    if (m_keys.contains(key))
        return;
    m_keys.insert(key);
    save();
}

void CriticalActionLatch::releaseCleared(const QSet<QString>& evaluatedDiskKeys, const QList<AlertRecord>& scanAlerts)
{
    QSet<QString> stillRaised;
    for (const AlertRecord& record : scanAlerts) {
        // Only critical records hold a latch: a condition that eases to a warning is released, and
        // its actions may run again if it turns critical later.
        if (record.severity == AlertSeverities::critical)
            stillRaised.insert(keyOf(record.diskKey, record.alertType));
    }
    bool changed = false;
    for (auto it = m_keys.begin(); it != m_keys.end();) {
        const QString diskKey = it->section(QLatin1Char('\n'), 0, 0);
        // With "A\nx" and "B\ny" latched, only A evaluated and no critical records, "A\nx" goes
        // and "B\ny" stays. erase() returns the next position, so the iterator is advanced by hand
        // only in the other branch.
        if (evaluatedDiskKeys.contains(diskKey) && !stillRaised.contains(*it)) {
            it = m_keys.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    if (changed)
        save();
}

// A missing or unreadable file is an empty latch: at worst an action runs once more.
void CriticalActionLatch::load()
{
    // A file in a folder that another user owns or can change may be theirs, and so may
    // one reached through a link: not read.
    if (m_filePath.isEmpty() || !QFileInfo::exists(m_filePath) || !platform::ensurePrivateFolder(folderOf(m_filePath))
        || platform::isRefusedLink(m_filePath))
        return;
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Each step yields an empty value when the JSON is malformed or has another type, so a damaged
    // file ends as an empty array and adds no keys.
    const QJsonArray entries = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("done")).toArray();
    for (const QJsonValue& entry : entries) {
        const QJsonObject object = entry.toObject();
        const QString diskKey = object.value(QStringLiteral("diskKey")).toString();
        const QString alertType = object.value(QStringLiteral("alertType")).toString();
        if (!diskKey.isEmpty() && !alertType.isEmpty())
            m_keys.insert(keyOf(diskKey, alertType));
    }
}

void CriticalActionLatch::save() const
{
    if (m_filePath.isEmpty())
        return;
    QStringList keys(m_keys.cbegin(), m_keys.cend());
    // QSet has no fixed order; sorting makes the same set always give the same file content.
    keys.sort();
    QJsonArray entries;
    for (const QString& key : std::as_const(keys))
        entries.append(QJsonObject{{QStringLiteral("diskKey"), key.section(QLatin1Char('\n'), 0, 0)},
                                   {QStringLiteral("alertType"), key.section(QLatin1Char('\n'), 1)}});
    if (!platform::ensurePrivateFolder(folderOf(m_filePath)) || platform::isRefusedLink(m_filePath))
        return; // logged where the folder or link was refused
    // QSaveFile writes to a temporary file and replaces the real one only in commit(), so a
    // failure at any step keeps the previous file. Access is restricted before the first byte is
    // written.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly) || !platform::restrictToOwner(file)
        || file.write(QJsonDocument(QJsonObject{{QStringLiteral("done"), entries}}).toJson()) < 0 || !file.commit())
        qWarning("Critical alert actions could not be remembered in %s: %s", qUtf8Printable(m_filePath),
                 qUtf8Printable(file.errorString()));
}
