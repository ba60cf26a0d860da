/*
 * Keeps job files as entries in a hash that hold a length, the room on the volume and the timing
 * of its drive, but no file data. createNew makes an entry and returns a device that shares it.
 * The device's allocate then raises the length, and transfers stop at that length, so a read or
 * write before allocate moves no bytes. Reads give zeros, and both directions spend their time on
 * the job clock. The mutex guards the hash, not the fields of an entry.
 */
#include "platform/sim/simjobfiles.h"

#include "platform/errorcodes.h"
#include "platform/sim/simsectors.h"
#include "platform/volumes/volumesystem.h"

#include <QMutexLocker>
#include <cstring>

namespace platform {

// Owned jointly by the hash and the open device, so a device stays usable after its entry has been
// removed.
struct SimJobFiles::Content {
    quint64 length = 0;
    quint64 freeBytes = 0; // room on the volume
    SimSectorMap medium;
};

namespace {

// Keeps the last separator: "C:\a.bin" gives "C:\". A path without a separator gives an empty
// string, which createNew answers with PathNotFound.
QString rootOf(const QString& path)
{
    const int cut = int(qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/'))));
    return cut < 0 ? QString() : path.left(cut + 1);
}

class SimFile : public RawDevice {
public:
    SimFile(std::shared_ptr<SimJobFiles::Content> content, std::shared_ptr<JobClock> clock)
        : m_content(std::move(content)), m_clock(std::move(clock)) {}

    bool read(quint64 offset, char* buffer, quint32 length, quint32* transferred, quint32* error) override
    {
        return transfer(offset, buffer, length, transferred, error);
    }
    bool write(quint64 offset, const char* buffer, quint32 length, quint32* transferred, quint32* error) override
    {
        // The content is not kept: only the file's length and the time matter.
        return transfer(offset, const_cast<char*>(buffer), length, transferred, error, false);
    }
    bool allocate(quint64 length, quint32* error) override
    {
        if (length > m_content->freeBytes)
            return error::fail(error, error::DiskFull);
        // Never shrinks the file: after 8192, a call with 4096 leaves 8192.
        m_content->length = qMax(m_content->length, length);
        return true;
    }
    const SimJobFiles::Content* content() const { return m_content.get(); }

private:
    // Cuts the request at the allocated length and still reports success. With 6144 bytes
    // allocated, 4096 bytes from offset 4096 transfer 2048, and from offset 8192 they transfer 0.
    // Callers must therefore look at the transferred count as well as the result.
    bool transfer(quint64 offset, char* buffer, quint32 length, quint32* transferred, quint32* error,
                  bool fillBuffer = true)
    {
        *transferred = 0;
        const SimSectorMap& medium = m_content->medium;
        if (!medium.wellFormed(offset, length, buffer))
            return error::fail(error, error::InvalidParameter);
        // Writes and reads stay inside the allocated length.
        const quint32 bytes = SimSectorMap::bytesBelow(m_content->length, offset, length);
        m_clock->sleepUs(medium.transferUs(bytes));
        if (fillBuffer)
            std::memset(buffer, 0, bytes);
        *transferred = bytes;
        return true;
    }

    std::shared_ptr<SimJobFiles::Content> m_content;
    std::shared_ptr<JobClock> m_clock;
};

} // namespace

SimJobFiles::SimJobFiles(QList<SimDriveSpec> drives, VolumeSystem& volumes, std::shared_ptr<JobClock> clock)
    : m_drives(std::move(drives))
    , m_volumes(volumes)
    , m_clock(std::move(clock))
{
}

SimJobFiles::~SimJobFiles() = default;

std::unique_ptr<RawDevice> SimJobFiles::createNew(const QString& path, quint32* error)
{
    const QString root = rootOf(path);
    // Asked before the lock is taken, so the mutex is not held during this call into the volume
    // system.
    const auto space = root.isEmpty() ? std::nullopt : m_volumes.freeSpace(root);
    if (!space) {
        error::fail(error, error::PathNotFound);
        return nullptr;
    }
    QMutexLocker lock(&m_mutex);
    // Paths that differ only in case name the same file.
    const QString key = path.toLower();
    if (m_files.contains(key)) {
        error::fail(error, error::FileExists);
        return nullptr;
    }
    auto content = std::make_shared<Content>();
    content->freeBytes = space->freeBytes;
    const auto extents = m_volumes.extents(root);
    // A volume spread over several disks runs at the rate of its first extent's disk. If no drive
    // matches, the medium keeps its defaults: 512-byte sectors and transfers that take no time.
    const int disk = extents && !extents->isEmpty() ? extents->first().diskNumber : -1;
    for (const SimDriveSpec& drive : m_drives)
        if (drive.driveNumber == disk)
            content->medium = SimSectorMap::fromFixture(drive);
    m_files.insert(key, content);
    if (error)
        *error = error::Success;
    return std::make_unique<SimFile>(content, m_clock);
}

bool SimJobFiles::remove(const QString& path, quint32* error)
{
    QMutexLocker lock(&m_mutex);
    if (m_files.remove(path.toLower()) == 0)
        return error::fail(error, error::FileNotFound);
    return true;
}

// Compares the entry itself, not just the path: if the file was removed and another one now has
// its name, the contents differ and the newcomer stays.
bool SimJobFiles::removeCreated(const QString& path, RawDevice& file, quint32* error)
{
    const auto* own = dynamic_cast<SimFile*>(&file);
    QMutexLocker lock(&m_mutex);
    const auto it = m_files.constFind(path.toLower());
    if (!own || it == m_files.cend() || it.value().get() != own->content())
        return error::fail(error, error::FileNotFound);
    m_files.erase(it);
    return true;
}

QStringList SimJobFiles::existingFiles() const
{
    QMutexLocker lock(&m_mutex);
    return m_files.keys();
}

// Replaces an entry of the same name, so a device created there earlier no longer passes the check
// in removeCreated.
void SimJobFiles::plant(const QString& path)
{
    QMutexLocker lock(&m_mutex);
    m_files.insert(path.toLower(), std::make_shared<Content>());
}

} // namespace platform
