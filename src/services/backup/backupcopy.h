#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// Copies files and folder trees, never descending into an excluded folder (the
// backup destination) or into a folder it is already walking (a link cycle).
class BackupCopier {
public:
    // Excludes the folder (by its canonical path, so links to it are caught too).
    void exclude(const QString& path);
    bool isExcluded(const QString& canonicalPath) const;

    // Copies source to exactly target (a file, or a folder with its tree). False when
    // the source is missing or a file failed; folder entries that fail add "Failed: %1".
    bool copy(const QString& source, const QString& target, QStringList* errors);

private:
    QSet<QString> excluded_;
    QSet<QString> walking_;
};
