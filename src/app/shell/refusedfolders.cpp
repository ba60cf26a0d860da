/*
 * Builds the warning about folders the program declined to use: one translated paragraph per
 * refusal, worded by the kind of problem, with blank lines between them.
 */
#include "app/shell/refusedfolders.h"

#include <QDir>
#include <QStringList>

QString RefusedFolders::title()
{
    return tr("Unsafe Folder");
}

QString RefusedFolders::text(const QList<platform::FolderRefusal>& refusals)
{
    QStringList paragraphs;
    for (const platform::FolderRefusal& refusal : refusals) {
        const QString folder = QDir::toNativeSeparators(refusal.folder);
        // Each kind shows a different detail: a link only its path, a foreign folder the owner's
        // id. Any remaining kind falls to the last text, which prints the mode in octal, padded to
        // four digits, so 511 reads "0777".
        if (refusal.problem == platform::FolderProblem::Link)
            paragraphs << tr("Kestrova does not use %1: it is a symbolic link where Kestrova keeps a file or folder "
                             "of its own. Nothing is read or written through it until it is removed.")
                              .arg(folder);
        else if (refusal.problem == platform::FolderProblem::OtherOwner)
            paragraphs << tr("Kestrova does not use the folder %1: it belongs to another user (owner: user id %2). "
                             "Nothing is read or written there until it is removed or given back to you.")
                              .arg(folder)
                              .arg(refusal.owner);
        else
            paragraphs << tr("Kestrova does not use the folder %1: other users can change it (mode %2), and it "
                             "cannot be made private. Nothing is read or written there until only you can change it.")
                              .arg(folder, QStringLiteral("%1").arg(refusal.mode, 4, 8, QLatin1Char('0')));
    }
    return paragraphs.join(QStringLiteral("\n\n"));
}
