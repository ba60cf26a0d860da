#pragma once

#include <QString>

// Files that hold the user's configuration and secrets: readable by their owner
// only, whatever the process umask.
namespace platform {

// Creates the folder (missing parents with the usual mode) and sets the folder
// itself to 0700. False when it cannot be created.
bool ensurePrivateFolder(const QString& path);

// Creates the file empty with mode 0600 inside a private folder when it is
// missing, and sets an existing one to 0600. False when it cannot be created.
bool ensurePrivateFile(const QString& path);

} // namespace platform
