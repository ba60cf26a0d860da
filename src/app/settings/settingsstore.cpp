#include "app/settings/appsettings.h"

#include "platform/security/privatefiles.h"

#include <QFileInfo>
#include <QSettings>

namespace {

// Keeps the store in use when its folder and file are safe; otherwise moves it into a
// private folder of this run, so nothing of the refused place is read or written.
bool keepStoreIfSafe()
{
    const bool safe = makeSettingsStorePrivate(QSettings());
    if (!safe) {
        qWarning("Settings: this run keeps its settings in %s; they are not saved.", qPrintable(platform::folderForThisRun()));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, platform::folderForThisRun());
    }
    return safe;
}

} // namespace

QString applyPortableDataFolder()
{
    // A refused default store names no portable folder: its contents are not read.
    if (!keepStoreIfSafe())
        return QString();
    QString folder;
    {
        QSettings defaultStore;
        folder = defaultStore.value(QStringLiteral("ui/portableDataFolder")).toString().trimmed();
    }
    if (!folder.isEmpty()) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
        keepStoreIfSafe();
    }
    return folder;
}

bool makeSettingsStorePrivate(const QSettings& store)
{
    // The settings library keeps the mode of an existing file when it rewrites it.
    if (store.format() != QSettings::NativeFormat && store.format() != QSettings::IniFormat)
        return true;
    const QString file = store.fileName();
    const platform::FolderProblem problem = platform::prepareProgramFolder(QFileInfo(file).absolutePath());
    // The settings library writes through a link at the file's name, wherever it leads.
    if (platform::isRefusal(problem) || platform::isRefusedLink(file))
        return false;
    if (problem != platform::FolderProblem::None || !platform::preparePrivateFile(file))
        qWarning("Settings: cannot create %s", qPrintable(file));
    return true;
}
