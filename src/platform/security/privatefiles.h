#pragma once

#include <QIODevice>
#include <QList>
#include <QString>

class QFile;
class QFileDevice;

// Folders and files that hold the user's configuration, history and secrets:
// readable by their owner only, whatever the process umask. Every folder the
// program creates goes through prepareFolder.
namespace platform {

// Why a folder cannot hold the program's files.
enum class FolderProblem {
    None,
    CannotCreate, // missing and not creatable, or something other than a folder is in the way
    OtherOwner,   // an existing program folder that belongs to another user
    OpenToOthers, // an existing program folder that others may still write after tightening
    Link,         // a symbolic link where the program keeps a folder or file of its own
};

// What decides whether an existing program folder may be used.
struct FolderFacts {
    bool isFolder = false;
    uint owner = 0;
    uint mode = 0; // permission bits with the sticky bit (07777)
    bool isLink = false; // the path itself is a symbolic link (never followed)
};

// The rule for an existing program folder seen by user `user`: it must be a folder of
// that user (not a link to one), and nobody else may write to it. The caller tightens a folder of the user
// that is not 0700 and asks again with the new facts; a shared folder (sticky, such as
// /tmp) is never the program's and is never tightened.
FolderProblem programFolderProblem(const FolderFacts& facts, uint user);
bool isShared(const FolderFacts& facts);
inline bool isRefusal(FolderProblem problem)
{
    return problem == FolderProblem::OtherOwner || problem == FolderProblem::OpenToOthers || problem == FolderProblem::Link;
}

// Makes `folder` ready for files of the program. Every missing folder on its path,
// up to the first that exists, is created with mode 0700 whatever the umask. The
// existing folders from `programRoot` down to `folder` are the program's own: each is
// set to 0700, and one that belongs to another user, that others can still write, or
// that is a symbolic link, is refused (logged once, and handed out once by takeRefusedFolders()). An empty programRoot
// checks no existing folder (a destination the user chose).
FolderProblem prepareFolder(const QString& folder, const QString& programRoot);

// prepareFolder with the program's part of the path: from the first folder below the
// user's data, configuration or runtime folder that holds `folder` (the organisation's
// folder of the application data folder, for instance), else the folder itself.
FolderProblem prepareProgramFolder(const QString& folder);
QString programRootOf(const QString& folder);

// True when prepareProgramFolder found nothing in the way.
bool ensurePrivateFolder(const QString& path);

// A folder the user chose (a backup destination, a report folder): its missing
// folders are created 0700; existing ones are left as they are.
bool createPrivateFolders(const QString& path);

// A program folder that was refused, and why; for a link (a folder or a file of the
// program) `folder` is the link's own path.
struct FolderRefusal {
    QString folder;
    FolderProblem problem = FolderProblem::None;
    uint owner = 0; // what was refused: the folder's owner ...
    uint mode = 0;  // ... and its permission bits (07777)
};
// The folders refused since the last call, in the order they were met; a folder
// refused again later is not listed again.
QList<FolderRefusal> takeRefusedFolders();

// True when a symbolic link stands at `path` itself (a link higher up the path is not
// looked at).
bool isSymbolicLink(const QString& path);

// The program's own files are never reached through a symbolic link at their name:
// true when one stands at `path`, which is then refused like a program folder
// (logged once and handed out by takeRefusedFolders()).
bool isRefusedLink(const QString& path);

// Creates the file empty with mode 0600 when it is missing, sets an existing one to
// 0600, and leaves its folder as it is. Writers that keep the mode of an existing file
// (settings files, SQLite) then keep it private.
bool preparePrivateFile(const QString& path);

// Sets an open file to 0600 before anything is written to it; for a QSaveFile that is
// its temporary file, which becomes the target on commit.
bool restrictToOwner(QFileDevice& file);

// Opens a file the program names itself for writing, created with mode 0600 or emptied
// and set to 0600, without following a symbolic link at its name (refused as above)
// and without opening anything but a regular file. Safe in a folder others can write.
// The file is opened by its handle: fileName() is empty afterwards.
bool openOwnFileForWriting(QFile& file, QIODevice::OpenMode extraFlags = {});

// A private folder of this run (mode 0700, removed when the program ends) that stands
// in for a refused one, so that the program carries on without touching it.
QString folderForThisRun();

// Whether anything is at `path`, a symbolic link that leads nowhere included.
bool isTaken(const QString& path);

// A folder of this user at `path` itself (a symbolic link to one is not).
bool isOwnFolder(const QString& path);

// Gives `from` the name `to` unless something (a symbolic link included) is there
// already; never replaces and never follows a link at `to`.
bool renameWithoutReplacing(const QString& from, const QString& to);

} // namespace platform
