#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

// Small file-tree helpers for the backup tests.
namespace backupfixture {

inline bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file and folder below root as relative paths, folders ending in "/", sorted.
inline QStringList treeOf(const QString& root)
{
    QStringList entries;
    const QDir base(root);
    QList<QString> pending{root};
    while (!pending.isEmpty()) {
        const QString folder = pending.takeFirst();
        for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QString relative = base.relativeFilePath(info.filePath());
            if (info.isDir() && !info.isSymLink()) {
                entries << relative + QLatin1Char('/');
                pending << info.filePath();
            } else {
                entries << relative;
            }
        }
    }
    entries.sort();
    return entries;
}

} // namespace backupfixture
