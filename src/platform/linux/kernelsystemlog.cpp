#include "platform/linux/kernellogevents.h"
#include "platform/system/systemlog.h"

#include <cerrno>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace platform {

namespace {

// Reads what the kernel log holds now. /dev/kmsg hands out one record per read (a
// buffer smaller than the record fails with EINVAL), EPIPE when a record was
// overwritten meanwhile, and EAGAIN once the newest record was read; a plain file in
// the same format (tests) simply ends.
bool readKernelLog(const QString& path, QByteArray* text)
{
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text->append(buffer, int(n));
            continue;
        }
        if (n < 0 && (errno == EINTR || errno == EPIPE))
            continue;
        break;
    }
    ::close(fd);
    return true;
}

qint64 microseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

class KernelLogReader : public SystemLogReader {
public:
    explicit KernelLogReader(QList<SystemLogRecord> newestFirst) : m_records(std::move(newestFirst)) { }

    bool readBackwards(QList<SystemLogRecord>* batch) override
    {
        batch->clear();
        if (m_done || m_records.isEmpty())
            return false;
        m_done = true;
        *batch = m_records;
        return true;
    }

private:
    QList<SystemLogRecord> m_records;
    bool m_done = false;
};

} // namespace

KernelSystemLog::KernelSystemLog(QString path, BootTimeSource bootTime)
    : m_path(std::move(path))
    , m_bootTime(std::move(bootTime))
{
}

qint64 KernelSystemLog::kernelBootTimeUs() { return microseconds(CLOCK_REALTIME) - microseconds(CLOCK_MONOTONIC); }

std::unique_ptr<SystemLogReader> KernelSystemLog::open()
{
    QByteArray text;
    if (!readKernelLog(m_path, &text))
        return nullptr;
    // Kernel time stamps count from boot (the monotonic clock).
    const qint64 bootWallClockUs = m_bootTime();
    QList<SystemLogRecord> newestFirst;
    const QList<KernelLogRecord> records = parseKernelLog(text);
    for (auto it = records.crbegin(); it != records.crend(); ++it) {
        if (it->facility != 0)
            continue;
        SystemLogRecord record;
        record.recordNumber = quint32(it->sequence);
        record.timeGenerated = (bootWallClockUs + qint64(it->microsecondsSinceBoot)) / 1000000;
        record.message = it->message;
        if (const auto event = kernelDiskEvent(it->message)) {
            record.source = event->source;
            record.eventIdentifier = event->eventId;
        } else {
            record.source = QStringLiteral("kernel");
        }
        newestFirst << record;
    }
    return std::make_unique<KernelLogReader>(std::move(newestFirst));
}

} // namespace platform
