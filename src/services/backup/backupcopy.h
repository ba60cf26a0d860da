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

    // Failure lines name a target below `workFolder` as the same path below `shownFolder`:
    // the copy is made under a working name and named as the backup when complete.
    void showTargetsAs(const QString& workFolder, const QString& shownFolder);

    // Copies source to exactly target (a file, or a folder with its tree). False when
    // the source is missing or a file failed; folder entries that fail add "Failed: %1".
    bool copy(const QString& source, const QString& target, QStringList* errors);

private:
    bool copyFile(const QString& source, const QString& target, QStringList* errors) const;
    QString shownTarget(const QString& target) const;

    QSet<QString> excluded_;
    QSet<QString> walking_;
    QString workFolder_;
    QString shownFolder_;
};
