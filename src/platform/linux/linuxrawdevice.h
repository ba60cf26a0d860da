#pragma once

#include "platform/jobs/rawdevice.h"

#include <QString>
#include <memory>

namespace platform {

// A block device or file opened for the disk jobs: one descriptor for the
// whole job, positional transfers straight into the caller's aligned buffers
// (O_DIRECT), and batches that put every request in flight at once through the
// kernel's asynchronous I/O interface.
class LinuxRawDevice : public RawDevice {
public:
    // An existing block device (or file) for reading.
    static std::unique_ptr<LinuxRawDevice> open(const QString& path, RawMode mode, quint32* error);
    // A new file for unbuffered, write-through reading and writing; fails when
    // anything exists at the path, a link included.
    static std::unique_ptr<LinuxRawDevice> createNew(const QString& path, quint32* error);
    ~LinuxRawDevice() override;

    bool read(quint64 offset, char* buffer, quint32 length, quint32* transferred, quint32* error) override;
    bool write(quint64 offset, const char* buffer, quint32 length, quint32* transferred, quint32* error) override;
    bool transferBatch(QList<RawTransfer>& batch, bool write, quint32* error) override;
    bool allocate(quint64 length, quint32* error) override;

    int descriptor() const { return m_fd; }

private:
    explicit LinuxRawDevice(int fd) : m_fd(fd) {}
    bool ensureQueue(int depth);
    bool writeZeros(quint64 length, quint32* error);

    int m_fd = -1;
    unsigned long m_queue = 0; // aio_context_t
    int m_queueDepth = 0;
};

// The benchmark's test files on this machine's file systems.
class LinuxJobFiles : public JobFiles {
public:
    std::unique_ptr<RawDevice> createNew(const QString& path, quint32* error) override;
    bool remove(const QString& path, quint32* error) override;
    bool removeCreated(const QString& path, RawDevice& file, quint32* error) override;
};

} // namespace platform
