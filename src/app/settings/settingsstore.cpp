#include "app/settings/appsettings.h"

#include "platform/security/privatefiles.h"

#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// Where the store goes when its folder is refused: a private folder of this run
// (mode 0700, removed at exit), so nothing of the refused folder is read or written.
QString storeFolderForThisRun()
{
    static const QTemporaryDir folder;
    return folder.path();
}

// Keeps the store in use when its folder is safe; otherwise moves it away.
bool keepStoreIfSafe()
{
    const bool safe = makeSettingsStorePrivate(QSettings());
    if (!safe) {
        qWarning("Settings: this run keeps its settings in %s; they are not saved.", qPrintable(storeFolderForThisRun()));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, storeFolderForThisRun());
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
    if (platform::isRefusal(problem))
        return false;
    if (problem != platform::FolderProblem::None || !platform::preparePrivateFile(file))
        qWarning("Settings: cannot create %s", qPrintable(file));
    return true;
}
