#pragma once

#include "support/filecontents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

// Small file-tree helpers for the backup tests.
namespace backupfixture {

using testsupport::readFile;
using testsupport::writeFile;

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
