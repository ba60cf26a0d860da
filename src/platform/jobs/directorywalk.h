#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace platform {

// One entry met by a directory walk. The text members point into the walk's
// own storage and stay valid only while the visitor runs; path() and
// fileName() make lasting copies.
struct WalkEntry {
    const QByteArray* folder = nullptr; // native path of the folder holding it, without a trailing "/"
    const char* name = nullptr;          // native name
    bool isRegularFile = false;
    bool isDirectory = false;            // a real directory (a link to one is neither)
    bool sizeKnown = false;
    quint64 size = 0;                    // regular files: the file size in bytes

    QString path() const;
    QString fileName() const;
};

struct WalkOptions {
    bool recursive = true;
    // The folder the walk runs inside (empty: the walked root itself): the
    // walk stays on its file system and counts it among the ancestors, so a
    // walk of one of its items never comes back into it (a bind mount of it).
    QString within;
};

// Visits every entry below root (not root itself), each as it is reached.
// Links are never followed, directories that cannot be opened are skipped
// (their entry is still visited), the walk never leaves one file system (like
// "du -x") and never enters a directory that is its own ancestor. The visitor
// returns false to end the walk. False when root itself cannot be opened as a
// directory.
bool walkDirectory(const QString& root, const std::function<bool(const WalkEntry&)>& visit,
                   const WalkOptions& options = {});

} // namespace platform
