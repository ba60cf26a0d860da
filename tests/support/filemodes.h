#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace testsupport {

// Sets the process umask for its lifetime: files and folders a test creates under
// umask 000 show which modes the code chose itself.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : saved_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(saved_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t saved_;
};

// The permission bits of a path (0777 mask), -1 when it cannot be read.
inline int fileMode(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 0777);
}

} // namespace testsupport
