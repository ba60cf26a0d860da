#include "app/history/historydatabase.h"
#include "platform/security/privatefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <filesystem>

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// The path with its folder resolved through links, for files that may not exist yet.
QString resolvedPath(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName();
}

// True when the target is the live database file or one of its journals, by
// path or, for existing files, by identity (links included).
bool isLiveDatabaseFile(const QString& target, const QString& dbPath)
{
    const std::filesystem::path targetPath(QFile::encodeName(target).toStdString());
    for (const QString& suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QString live = dbPath + suffix;
        if (resolvedPath(target) == resolvedPath(live))
            return true;
        std::error_code ec;
        if (std::filesystem::equivalent(targetPath, std::filesystem::path(QFile::encodeName(live).toStdString()), ec))
            return true;
    }
    return false;
}

} // namespace

bool HistoryDatabase::backupTo(const QString& targetPath, QString* error)
{
    if (!m_initialized || m_dbPath.isEmpty()) {
        setError(error, QStringLiteral("Database is not initialized."));
        return false;
    }
    if (targetPath.isEmpty()) {
        setError(error, QStringLiteral("Backup path is empty."));
        return false;
    }
    if (isLiveDatabaseFile(targetPath, m_dbPath)) {
        setError(error, QStringLiteral("Backup target is the history database itself."));
        return false;
    }

    QSqlQuery checkpoint(database());
    checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(FULL)"));

    // SQLite writes into an empty file it finds and keeps its mode: the copy of the
    // history is private whatever the umask.
    if (!QFileInfo::exists(targetPath))
        platform::preparePrivateFile(targetPath);

    // The target is bound as a value, so no path can change the statement.
    QSqlQuery vacuum(database());
    vacuum.prepare(QStringLiteral("VACUUM INTO :target"));
    vacuum.bindValue(QStringLiteral(":target"), targetPath);
    if (vacuum.exec())
        return true;
    const QString vacuumError = vacuum.lastError().text();

    // SQLite refuses a non-empty existing target: replace it by a copy of the file.
    if (QFileInfo::exists(targetPath) && !QFile::remove(targetPath)) {
        setError(error, QStringLiteral("Unable to overwrite existing backup file."));
        return false;
    }
    if (QFile::copy(m_dbPath, targetPath))
        return true;
    setError(error, QStringLiteral("Backup failed: %1").arg(vacuumError));
    return false;
}
