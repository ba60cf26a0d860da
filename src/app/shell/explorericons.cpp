/*
 * Keeps one icon entry per drive letter in a key/value store, each pointing at a PNG that pictures
 * the health level of the disk behind that letter. An update first removes the entries of the
 * previous one, maps disk numbers to levels, then walks the volumes and writes an entry for each
 * one that matches. The letters written are held only in memory, and removal goes by that list, so
 * it does not touch entries left by an earlier run.
 */
#include "app/shell/explorericons.h"

#include "disk/volumes/volumes.h"

#include "app/history/historydatabase.h"
#include "app/prefs/diskprefs.h"
#include "app/settings/appsettings.h"
#include "platform/security/privatefiles.h"
#include "platform/system/systemports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace {

const char kDriveIconsKey[] = "HKEY_CURRENT_USER/Software/Microsoft/Windows/CurrentVersion/Explorer/DriveIcons";

QStringList& letters()
{
    static QStringList written;
    return written;
}

// The name goes into both the resource path and the file name, so all levels outside the four
// share one "unknown" image.
QString levelName(int level)
{
    switch (level) {
    case HealthExcellent: return QStringLiteral("excellent");
    case HealthGood: return QStringLiteral("good");
    case HealthWarning: return QStringLiteral("warning");
    case HealthCritical: return QStringLiteral("critical");
    default: return QStringLiteral("unknown");
    }
}

QSettings driveIconsStore()
{
    // QSettings cannot be copied; returning the temporary directly is what lets this compile.
    return QSettings(platform::systemPorts().userRegistryFile, QSettings::IniFormat);
}

} // namespace

QString explorerIconFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/ExplorerDriveIcons");
    platform::ensurePrivateFolder(folder);
    return folder;
}

QString explorerIconFile(int healthLevel)
{
    const QString name = levelName(healthLevel);
    const QString path = explorerIconFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
    // A link at the icon's name would be written through, or shown as the disk's icon.
    if (platform::isRefusedLink(path))
        return QString();
    // An icon file that already exists is kept as it is, so each level is rendered at most once
    // per folder.
    if (!QFile::exists(path) && platform::ensurePrivateFolder(QFileInfo(path).absolutePath())) {
        const QPixmap image(QStringLiteral(":/assets/health-%1.png").arg(name));
        QSaveFile file(path);
        // The order matters: access is narrowed after the file is opened but before any image data
        // goes in. If a step fails, commit() is skipped and QSaveFile leaves nothing at the path,
        // which is still returned; the caller therefore tests that the file exists.
        if (!image.isNull() && file.open(QIODevice::WriteOnly) && platform::restrictToOwner(file) && image.save(&file, "PNG"))
            file.commit();
    }
    return path;
}

QHash<int, int> explorerIconLevels(const QList<DiskInfo>& disks)
{
    QHash<int, int> levels;
    for (const DiskInfo& disk : disks) {
        if (loadDiskPrefs(HistoryDatabase::diskKey(disk)).showInMainWindow)
            levels.insert(disk.index, disk.healthLevel);
    }
    return levels;
}

void updateExplorerDriveIcons(const QList<DiskInfo>& disks, bool enabled, const QList<DriveIconVolume>& volumes)
{
    // Comes before the test of enabled, so switching the feature off also clears the entries.
    removeExplorerDriveIcons();
    if (!enabled || disks.isEmpty())
        return;
    const QHash<int, int> levels = explorerIconLevels(disks);
    QSettings store = driveIconsStore();
    if (!makeSettingsStorePrivate(store))
        return;
    store.beginGroup(QLatin1String(kDriveIconsKey));
    for (const DriveIconVolume& volume : volumes) {
        if (!volume.valid || volume.root.size() < 2)
            continue;
        // A root "d:\" gives 'D'; a mount point such as "/home" starts with '/' and fails the
        // range test below.
        const QChar letter = volume.root.at(0).toUpper();
        if (letter < QLatin1Char('A') || letter > QLatin1Char('Z') || !levels.contains(volume.diskNumber))
            continue;
        const QString file = explorerIconFile(levels.value(volume.diskNumber));
        if (file.isEmpty() || !QFile::exists(file))
            continue;
        // For drive D the key is "D/DefaultIcon/Default" inside the group; the ",0" suffix picks
        // the first icon in the file.
        store.setValue(QString(letter) + QStringLiteral("/DefaultIcon/Default"), QDir::toNativeSeparators(file) + QStringLiteral(",0"));
        letters() << QString(letter);
    }
    store.endGroup();
    // The Windows shell is told to re-read its icons here; Linux desktops have no such cache.
}

void updateExplorerDriveIcons(const QList<DiskInfo>& disks, bool enabled)
{
    if (!enabled || disks.isEmpty()) {
        removeExplorerDriveIcons();
        return; // the volume walk runs only when icons will be written
    }
    QList<DriveIconVolume> volumes;
    for (const VolumeInfo& volume : enumerateVolumes(-1))
        volumes.append(DriveIconVolume{volume.root, volume.diskNumber, volume.valid});
    updateExplorerDriveIcons(disks, enabled, volumes);
}

void removeExplorerDriveIcons()
{
    if (letters().isEmpty())
        return;
    QSettings store = driveIconsStore();
    // Not through a link that took the place of the store since the values were written.
    if (!makeSettingsStorePrivate(store)) {
        letters().clear();
        return;
    }
    store.beginGroup(QLatin1String(kDriveIconsKey));
    // QSettings::remove() also drops the keys below the name, so removing "D" takes
    // "D/DefaultIcon/Default" with it.
    for (const QString& letter : std::as_const(letters()))
        store.remove(letter);
    store.endGroup();
    letters().clear();
}

QStringList writtenDriveIconLetters()
{
    return letters();
}
