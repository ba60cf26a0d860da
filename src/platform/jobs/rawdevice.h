#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <memory>

// The I/O side of the disk jobs: a whole disk opened for unbuffered reading
// (surface scan, raw benchmark read) and the benchmark's test file (unbuffered,
// write-through). Transfers are positional and go straight between the device
// and page-aligned buffers, so offsets and lengths must be whole logical
// sectors; anything else fails with error::InvalidParameter, which is a fault
// of the request, never of the medium.
namespace platform {

constexpr quint32 RawBufferAlignment = 4096;

// How a whole disk is opened for reading: unbuffered, or through the system
// cache for drivers that refuse the unbuffered form.
enum class RawMode { Unbuffered, Buffered };

// A page-aligned buffer for unbuffered transfers; null when the allocation failed.
class AlignedBuffer {
public:
    AlignedBuffer() = default;
    explicit AlignedBuffer(qsizetype size);
    AlignedBuffer(AlignedBuffer&& other) noexcept;
    AlignedBuffer& operator=(AlignedBuffer&& other) noexcept;
    AlignedBuffer(const AlignedBuffer&) = delete;
    AlignedBuffer& operator=(const AlignedBuffer&) = delete;
    ~AlignedBuffer();

    char* data() const { return m_data; }
    qsizetype size() const { return m_size; }
    bool isNull() const { return m_data == nullptr; }
    void fill(char value);

private:
    char* m_data = nullptr;
    qsizetype m_size = 0;
};

// One request of a batch and, after the batch, its outcome.
struct RawTransfer {
    quint64 offset = 0;
    char* buffer = nullptr;
    quint32 length = 0;
    quint32 transferred = 0; // bytes moved
    quint32 error = 0;       // 0 when the transfer completed
};

class RawDevice {
public:
    virtual ~RawDevice() = default;

    // Moves up to length bytes at offset. True when the call succeeded; the
    // count in *transferred is short only at the end of the device or file.
    virtual bool read(quint64 offset, char* buffer, quint32 length, quint32* transferred, quint32* error) = 0;
    virtual bool write(quint64 offset, const char* buffer, quint32 length, quint32* transferred, quint32* error);

    // Puts every transfer of the batch in flight at once and returns when all
    // have completed, each with its own outcome. False only when the batch
    // could not be started at all (then *error tells why).
    virtual bool transferBatch(QList<RawTransfer>& batch, bool write, quint32* error);

    // Gives a file its length by allocating its blocks (never a sparse file).
    virtual bool allocate(quint64 length, quint32* error);
};

// Files of the disk jobs (the benchmark's test file in a volume root).
class JobFiles {
public:
    virtual ~JobFiles() = default;
    // Creates a new file for unbuffered, write-through reading and writing.
    // Fails when anything already exists at the path: nothing is replaced and
    // no link is followed.
    virtual std::unique_ptr<RawDevice> createNew(const QString& path, quint32* error) = 0;
    // Removes the entry at path (a link itself, never its target).
    virtual bool remove(const QString& path, quint32* error) = 0;
    // Removes the file created as `file` when path still names it.
    virtual bool removeCreated(const QString& path, RawDevice& file, quint32* error) = 0;
};

} // namespace platform
