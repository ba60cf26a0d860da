/*
 * Keeps the preferences of a disk in its own group of the default settings store and derives its
 * temperature limits from them. Saving goes to the group that diskPrefsGroup names, while loading,
 * copying from and removing go through groupToRead, which may pick a group stored under the plain
 * key. No store or loaded record is held between calls, so a change made by one call is seen by
 * the next. The limits are worked out when asked for, and the stored numbers stay as they were
 * entered.
 */
#include "app/prefs/diskprefs.h"

#include "app/history/historydatabase.h"
#include "app/prefs/diskshown.h"

#include <QSettings>
#include <QtGlobal>

namespace {

// Nested inside the disk's group, so removing that group takes the offsets with it.
const QString kOffsetsGroup = QStringLiteral("smartRawOffsets");

// Settings group names split on "/" (and "\" in some formats). A key holding
// either is percent-encoded, "%" included so that no two keys meet; plain keys
// are left as they were always stored.
QString encodedGroupKey(const QString& diskKey)
{
    // Returning the key untouched keeps groups written for ordinary keys reachable under the same
    // name.
    if (!diskKey.contains(QLatin1Char('/')) && !diskKey.contains(QLatin1Char('\\'))
        && !diskKey.contains(QLatin1Char('%')))
        return diskKey;
    QString encoded;
    // Each encoded character adds two, so this leaves room for four of them before the text must
    // grow.
    encoded.reserve(diskKey.size() + 8);
    // For example "a/b" becomes "a%2Fb", while a key that already reads "a%2Fb" becomes "a%252Fb",
    // so the two stay apart.
    for (const QChar c : diskKey) {
        if (c == QLatin1Char('%'))
            encoded += QLatin1String("%25");
        else if (c == QLatin1Char('/'))
            encoded += QLatin1String("%2F");
        else if (c == QLatin1Char('\\'))
            encoded += QLatin1String("%5C");
        else
            encoded += c;
    }
    return encoded;
}

// Group to read from: keys with "%" but no separator were stored plain before
// they were encoded, so their old group still counts while no encoded one exists.
QString groupToRead(QSettings& store, const QString& diskKey)
{
    const QString encoded = encodedGroupKey(diskKey);
    // True just for keys with "%" and no separator. A plain key with a separator would have been
    // split into nested groups, so there is no single child group to look for.
    const bool hadPlainForm = encoded != diskKey && !diskKey.contains(QLatin1Char('/'))
        && !diskKey.contains(QLatin1Char('\\'));
    if (hadPlainForm) {
        // The group is closed again before returning, because the callers open the returned path
        // from the root of the store.
        store.beginGroup(QStringLiteral("diskPrefs"));
        const QStringList groups = store.childGroups();
        store.endGroup();
        if (!groups.contains(encoded) && groups.contains(diskKey))
            return QStringLiteral("diskPrefs/") + diskKey;
    }
    return QStringLiteral("diskPrefs/") + encoded;
}

} // namespace

QString diskPrefsGroup(const QString& diskKey)
{
    return QStringLiteral("diskPrefs/") + encodedGroupKey(diskKey);
}

DiskPrefs loadDiskPrefs(const QString& diskKey)
{
    DiskPrefs prefs;
    QSettings store;
    store.beginGroup(groupToRead(store, diskKey));
    prefs.showInMainWindow = store.value(QStringLiteral("showInMainWindow"), prefs.showInMainWindow).toBool();
    prefs.showTrayTemperatureIcon =
        store.value(QStringLiteral("showTrayTemperatureIcon"), prefs.showTrayTemperatureIcon).toBool();
    prefs.useCustomTempThresholds =
        store.value(QStringLiteral("useCustomTempThresholds"), prefs.useCustomTempThresholds).toBool();
    prefs.yellowTempC = store.value(QStringLiteral("yellowTempC"), prefs.yellowTempC).toInt();
    prefs.redTempC = store.value(QStringLiteral("redTempC"), prefs.redTempC).toInt();
    // Opened inside the disk's group, so two endGroup calls are needed below.
    store.beginGroup(kOffsetsGroup);
    for (const QString& name : store.childKeys()) {
        bool isNumber = false;
        // A name that is not a whole decimal number is skipped; without the check it would be read
        // as attribute 0.
        const int id = name.toInt(&isNumber, 10);
        if (isNumber)
            prefs.smartRawOffsets.insert(id, store.value(name).toLongLong());
    }
    store.endGroup();
    store.endGroup();
    return prefs;
}

bool isDiskShownInMainWindow(const DiskInfo& disk)
{
    return loadDiskPrefs(HistoryDatabase::diskKey(disk)).showInMainWindow;
}

void saveDiskPrefs(const QString& diskKey, const DiskPrefs& prefs)
{
    QSettings store;
    store.beginGroup(diskPrefsGroup(diskKey));
    store.setValue(QStringLiteral("showInMainWindow"), prefs.showInMainWindow);
    store.setValue(QStringLiteral("showTrayTemperatureIcon"), prefs.showTrayTemperatureIcon);
    store.setValue(QStringLiteral("useCustomTempThresholds"), prefs.useCustomTempThresholds);
    store.setValue(QStringLiteral("yellowTempC"), prefs.yellowTempC);
    store.setValue(QStringLiteral("redTempC"), prefs.redTempC);
    // Setting values never deletes old ones. If offset 10 was stored for attribute 5 and is now 0,
    // the loop below skips it, and without this removal the 10 would come back at the next load.
    store.remove(kOffsetsGroup);
    store.beginGroup(kOffsetsGroup);
    for (auto it = prefs.smartRawOffsets.cbegin(); it != prefs.smartRawOffsets.cend(); ++it) {
        if (it.value() != 0)
            store.setValue(QString::number(it.key()), it.value());
    }
    store.endGroup();
    store.endGroup();
}

void copyDiskPrefs(const QString& fromKey, const QString& toKey)
{
    QSettings store;
    store.beginGroup(diskPrefsGroup(toKey));
    // allKeys also lists keys of nested groups, so a single stored offset is enough to count as
    // having preferences.
    const bool toHasPrefs = !store.allKeys().isEmpty();
    store.endGroup();
    if (toHasPrefs)
        return;
    store.beginGroup(groupToRead(store, fromKey));
    // Collected first because reading and writing need different groups open on the same store.
    // Offsets come along under names such as "smartRawOffsets/5", which recreate the nested group
    // when written.
    QVariantHash values;
    for (const QString& key : store.allKeys())
        values.insert(key, store.value(key));
    store.endGroup();
    if (values.isEmpty())
        return;
    store.beginGroup(diskPrefsGroup(toKey));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        store.setValue(it.key(), it.value());
    store.endGroup();
    store.sync(); // on disk before the history moves
}

void removeDiskPrefs(const QString& diskKey)
{
    QSettings store;
    // Targets the group a load would read, so preferences still held under a plain key are removed
    // there.
    store.remove(groupToRead(store, diskKey));
}

TempThresholds effectiveTempThresholds(const DiskPrefs& prefs, int globalWarningC, int globalCriticalC)
{
    if (!prefs.useCustomTempThresholds)
        return {globalWarningC, globalCriticalC, false};
    // Warning is bounded first because critical depends on it. Stored limits 120 and 90 give
    // warning 100, then critical max(101, 90) = 101; 5 and 10 give 20 and 21.
    const int warning = qMax(20, qMin(prefs.yellowTempC, 100));
    const int critical = qMax(warning + 1, qMin(prefs.redTempC, 110));
    return {warning, critical, true};
}

TempThresholds effectiveTempThresholds(const QString& diskKey, int globalWarningC, int globalCriticalC)
{
    return effectiveTempThresholds(loadDiskPrefs(diskKey), globalWarningC, globalCriticalC);
}
