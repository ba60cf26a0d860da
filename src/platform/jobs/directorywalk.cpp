#include "platform/jobs/directorywalk.h"

#include <QFile>
#include <QList>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

QString WalkEntry::path() const
{
    QByteArray native = *folder;
    native += '/';
    native += name;
    return QFile::decodeName(native);
}

QString WalkEntry::fileName() const { return QFile::decodeName(QByteArray(name)); }

namespace {

struct DirectoryId {
    dev_t device;
    ino_t inode;
};

// Folders met by the walk are opened without following a link in their
// place; the root may be reached through one.
int openDirectory(const QByteArray& path, bool followLink = false)
{
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
    int fd;
    do
        fd = ::open(path.isEmpty() ? "/" : path.constData(), flags);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Opens a subfolder relative to its parent's descriptor, so that neither a
// path longer than the system's limit nor a folder on the way replaced by a
// link meanwhile can send the walk elsewhere. Only when descriptors run out
// (a very deep tree holds one per level) is the full path used instead.
int openSubfolder(int parentFd, const char* name, const QByteArray& path)
{
    int fd;
    do
        fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    while (fd < 0 && errno == EINTR);
    if (fd < 0 && (errno == EMFILE || errno == ENFILE))
        fd = openDirectory(path);
    return fd;
}

class Walker {
public:
    Walker(const std::function<bool(const WalkEntry&)>& visit, bool recursive, dev_t device)
        : m_visit(visit), m_recursive(recursive), m_device(device) {}

    // Walks the open directory fd (closed here) at `folder`; false once the visitor said stop.
    bool walk(int fd, const QByteArray& folder, std::vector<DirectoryId>& ancestors)
    {
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            return true;
        }
        std::vector<QByteArray> subfolders;
        bool more = listAndVisit(dir, folder, subfolders);
        // The folder stays open while its subfolders are walked: they are opened relative to it.
        for (size_t i = 0; more && i < subfolders.size(); ++i) {
            const QByteArray path = folder + '/' + subfolders[i];
            const int child = openSubfolder(::dirfd(dir), subfolders[i].constData(), path);
            if (child < 0)
                continue; // not permitted, or gone meanwhile: skipped
            struct stat st {};
            if (::fstat(child, &st) != 0 || st.st_dev != m_device || isAncestor(ancestors, st)) {
                ::close(child);
                continue;
            }
            ancestors.push_back({st.st_dev, st.st_ino});
            more = walk(child, path, ancestors);
            ancestors.pop_back();
        }
        ::closedir(dir);
        return more;
    }

private:
    static bool isAncestor(const std::vector<DirectoryId>& ancestors, const struct stat& st)
    {
        for (const DirectoryId& a : ancestors)
            if (a.device == st.st_dev && a.inode == st.st_ino)
                return true;
        return false;
    }

    // Visits every entry of one directory; remembers its subdirectories for later.
    bool listAndVisit(DIR* dir, const QByteArray& folder, std::vector<QByteArray>& subfolders)
    {
        const int dirFd = ::dirfd(dir);
        bool more = true;
        WalkEntry entry;
        entry.folder = &folder;
        while (more) {
            errno = 0;
            const dirent* d = ::readdir(dir);
            if (!d)
                break; // the end, or an entry that cannot be read: the walk goes on with what it has
            const char* name = d->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            entry.name = name;
            entry.isRegularFile = d->d_type == DT_REG;
            entry.isDirectory = d->d_type == DT_DIR;
            entry.sizeKnown = false;
            entry.size = 0;
            if (d->d_type == DT_REG || d->d_type == DT_UNKNOWN) {
                struct stat st {};
                if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
                    entry.isRegularFile = S_ISREG(st.st_mode);
                    entry.isDirectory = S_ISDIR(st.st_mode);
                    entry.sizeKnown = entry.isRegularFile;
                    entry.size = entry.isRegularFile ? quint64(st.st_size) : 0;
                }
            }
            if (entry.isDirectory && m_recursive)
                subfolders.emplace_back(name);
            more = m_visit(entry);
        }
        return more;
    }

    const std::function<bool(const WalkEntry&)>& m_visit;
    bool m_recursive;
    dev_t m_device;
};

} // namespace

bool walkDirectory(const QString& root, const std::function<bool(const WalkEntry&)>& visit, const WalkOptions& options)
{
    QByteArray folder = QFile::encodeName(root);
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    if (folder == "/")
        folder.clear(); // entries of "/" read "/name"
    if (QFile::encodeName(root).isEmpty())
        return false;
    const int fd = openDirectory(folder, true);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return false;
    }
    std::vector<DirectoryId> ancestors{{st.st_dev, st.st_ino}};
    dev_t device = st.st_dev;
    if (!options.within.isEmpty()) {
        struct stat outer {};
        if (::stat(QFile::encodeName(options.within).constData(), &outer) == 0) {
            device = outer.st_dev;
            ancestors.push_back({outer.st_dev, outer.st_ino});
        }
    }
    // A root on another file system than the one asked for, or the enclosing
    // folder itself met again (bound inside itself), gives an empty walk.
    if (st.st_dev != device || (ancestors.size() > 1 && ancestors[1].inode == st.st_ino)) {
        ::close(fd);
        return true;
    }
    Walker(visit, options.recursive, device).walk(fd, folder, ancestors);
    return true;
}

} // namespace platform
