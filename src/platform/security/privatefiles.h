#pragma once

#include <QString>

class QFileDevice;

// Files that hold the user's configuration and secrets: readable by their owner
// only, whatever the process umask.
namespace platform {

// Creates the folder (missing parents with the usual mode) and sets the folder
// itself to 0700. False when it cannot be created.
bool ensurePrivateFolder(const QString& path);

// Creates the file empty with mode 0600 inside a private folder when it is
// missing, and sets an existing one to 0600. False when it cannot be created.
bool ensurePrivateFile(const QString& path);

// The same for a file in a folder the user chose: creates it empty with mode 0600 when
// it is missing, sets an existing one to 0600, and leaves the folder as it is. Writers
// that keep the mode of an existing file (settings files, SQLite) then keep it private.
bool preparePrivateFile(const QString& path);

// Sets an open file to 0600 before anything is written to it; for a QSaveFile that is
// its temporary file, which becomes the target on commit.
bool restrictToOwner(QFileDevice& file);

} // namespace platform
