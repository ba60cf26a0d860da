#include "platform/linux/linuxrawdevice.h"

#include "platform/errorcodes.h"
#include "platform/linux/linuxerrors.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <linux/aio_abi.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

int openDescriptor(const QString& path, int flags, mode_t mode = 0)
{
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do
        fd = ::open(name.constData(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// The kernel's asynchronous I/O calls (no library needed for these four).
long aioSetup(unsigned depth, aio_context_t* context) { return ::syscall(SYS_io_setup, depth, context); }
long aioDestroy(aio_context_t context) { return ::syscall(SYS_io_destroy, context); }
long aioSubmit(aio_context_t context, long count, iocb** requests)
{
    return ::syscall(SYS_io_submit, context, count, requests);
}
long aioGetEvents(aio_context_t context, long minimum, long maximum, io_event* events)
{
    return ::syscall(SYS_io_getevents, context, minimum, maximum, events, nullptr);
}

} // namespace

std::unique_ptr<LinuxRawDevice> LinuxRawDevice::open(const QString& path, RawMode mode, quint32* error)
{
    const int fd = openDescriptor(path, O_RDONLY | (mode == RawMode::Unbuffered ? O_DIRECT : 0));
    if (fd < 0) {
        error::fail(error, transferErrorFromErrno(errno));
        return nullptr;
    }
    if (error)
        *error = error::Success;
    return std::unique_ptr<LinuxRawDevice>(new LinuxRawDevice(fd));
}

std::unique_ptr<LinuxRawDevice> LinuxRawDevice::createNew(const QString& path, quint32* error)
{
    // O_EXCL with O_CREAT never follows a link at the path; O_NOFOLLOW says so twice.
    const int fd = openDescriptor(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_DIRECT | O_DSYNC, 0600);
    if (fd < 0) {
        error::fail(error, transferErrorFromErrno(errno));
        return nullptr;
    }
    if (error)
        *error = error::Success;
    return std::unique_ptr<LinuxRawDevice>(new LinuxRawDevice(fd));
}

LinuxRawDevice::~LinuxRawDevice()
{
    if (m_queue)
        aioDestroy(m_queue);
    if (m_fd >= 0)
        ::close(m_fd);
}

namespace {

// One positional transfer, retried when a signal interrupts it.
template <typename Transfer>
bool transferOnce(Transfer transfer, quint32* transferred, quint32* error)
{
    ssize_t n;
    do
        n = transfer();
    while (n < 0 && errno == EINTR);
    *transferred = n < 0 ? 0 : quint32(n);
    return n >= 0 || error::fail(error, transferErrorFromErrno(errno));
}

} // namespace

bool LinuxRawDevice::read(quint64 offset, char* buffer, quint32 length, quint32* transferred, quint32* error)
{
    return transferOnce([&] { return ::pread(m_fd, buffer, length, off_t(offset)); }, transferred, error);
}

bool LinuxRawDevice::write(quint64 offset, const char* buffer, quint32 length, quint32* transferred, quint32* error)
{
    return transferOnce([&] { return ::pwrite(m_fd, buffer, length, off_t(offset)); }, transferred, error);
}

bool LinuxRawDevice::allocate(quint64 length, quint32* error)
{
    // fallocate(2) is the call posix_fallocate makes; its fallback of one-byte
    // writes cannot work on a direct-I/O descriptor, so ours writes zeros in
    // whole blocks instead, for file systems that cannot preallocate (ext4
    // without extents, exFAT on older kernels).
    int result;
    do
        result = ::fallocate(m_fd, 0, 0, off_t(length));
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return true;
    if (errno != EOPNOTSUPP)
        return error::fail(error, transferErrorFromErrno(errno));
    return writeZeros(length, error);
}

bool LinuxRawDevice::writeZeros(quint64 length, quint32* error)
{
    constexpr quint32 ChunkBytes = 1048576;
    AlignedBuffer zeros(ChunkBytes);
    if (zeros.isNull())
        return error::fail(error, error::NotEnoughMemory);
    // Direct transfers move whole blocks: the tail is written up to the next
    // block and the file cut back to its length afterwards.
    const quint64 padded = (length + RawBufferAlignment - 1) / RawBufferAlignment * RawBufferAlignment;
    for (quint64 offset = 0; offset < padded;) {
        const quint32 chunk = quint32(qMin<quint64>(ChunkBytes, padded - offset));
        quint32 written = 0;
        if (!write(offset, zeros.data(), chunk, &written, error))
            return false;
        if (written == 0)
            return error::fail(error, error::DiskFull);
        offset += written;
    }
    if (padded != length && ::ftruncate(m_fd, off_t(length)) != 0)
        return error::fail(error, transferErrorFromErrno(errno));
    return true;
}

bool LinuxRawDevice::ensureQueue(int depth)
{
    if (m_queue && m_queueDepth >= depth)
        return true;
    if (m_queue)
        aioDestroy(m_queue);
    m_queue = 0;
    aio_context_t context = 0;
    if (aioSetup(unsigned(depth), &context) < 0)
        return false;
    m_queue = context;
    m_queueDepth = depth;
    return true;
}

bool LinuxRawDevice::transferBatch(QList<RawTransfer>& batch, bool isWrite, quint32* error)
{
    const int count = int(batch.size());
    if (count == 0)
        return true;
    // Without a kernel queue (disabled, or the system's limit reached) the
    // transfers still run, one after another.
    if (!ensureQueue(count))
        return RawDevice::transferBatch(batch, isWrite, error);

    std::vector<iocb> requests(static_cast<size_t>(count));
    std::vector<iocb*> pending;
    pending.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        RawTransfer& t = batch[i];
        t.transferred = 0;
        t.error = 0;
        iocb& r = requests[size_t(i)];
        r = iocb{};
        r.aio_fildes = quint32(m_fd);
        r.aio_lio_opcode = isWrite ? IOCB_CMD_PWRITE : IOCB_CMD_PREAD;
        r.aio_buf = quint64(quintptr(t.buffer));
        r.aio_nbytes = t.length;
        r.aio_offset = qint64(t.offset);
        r.aio_data = quint64(i);
        pending.push_back(&r);
    }

    // Submit all; a request the kernel refuses at submission is marked failed
    // and the rest still go.
    int inFlight = 0;
    size_t next = 0;
    while (next < pending.size()) {
        const long accepted = aioSubmit(m_queue, long(pending.size() - next), pending.data() + next);
        if (accepted > 0) {
            next += size_t(accepted);
            inFlight += int(accepted);
            continue;
        }
        if (accepted < 0 && errno == EINTR)
            continue;
        const quint32 code = accepted < 0 ? transferErrorFromErrno(errno) : error::IoDevice;
        batch[int(pending[next]->aio_data)].error = code;
        ++next;
    }

    std::vector<io_event> events(static_cast<size_t>(count));
    while (inFlight > 0) {
        const long done = aioGetEvents(m_queue, inFlight, inFlight, events.data());
        if (done < 0) {
            if (errno == EINTR)
                continue;
            // Destroying the queue waits for what is still in flight, so no
            // transfer outlives the caller's buffers.
            aioDestroy(m_queue);
            m_queue = 0;
            for (RawTransfer& t : batch)
                if (t.error == 0 && t.transferred == 0)
                    t.error = error::IoDevice;
            return true;
        }
        for (long k = 0; k < done; ++k) {
            const io_event& e = events[size_t(k)];
            RawTransfer& t = batch[int(e.data)];
            const qint64 result = qint64(e.res);
            if (result < 0)
                t.error = transferErrorFromErrno(int(-result));
            else
                t.transferred = quint32(result);
        }
        inFlight -= int(done);
    }
    return true;
}

std::unique_ptr<RawDevice> LinuxJobFiles::createNew(const QString& path, quint32* error)
{
    return LinuxRawDevice::createNew(path, error);
}

bool LinuxJobFiles::remove(const QString& path, quint32* error)
{
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        return error::fail(error, transferErrorFromErrno(errno));
    return true;
}

bool LinuxJobFiles::removeCreated(const QString& path, RawDevice& file, quint32* error)
{
    auto* own = dynamic_cast<LinuxRawDevice*>(&file);
    struct stat opened {}, named {};
    if (!own || ::fstat(own->descriptor(), &opened) != 0
        || ::lstat(QFile::encodeName(path).constData(), &named) != 0)
        return error::fail(error, error::FileNotFound);
    // Someone may have put another entry at the name meanwhile: leave that alone.
    if (opened.st_dev != named.st_dev || opened.st_ino != named.st_ino)
        return error::fail(error, error::FileNotFound);
    return remove(path, error);
}

} // namespace platform
