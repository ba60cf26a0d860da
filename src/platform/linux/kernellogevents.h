#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace platform {

// One record of the kernel log ring buffer in the /dev/kmsg format:
// "<priority>,<sequence>,<microseconds since boot>,<flags>[,...];<message>", then
// continuation lines that start with a blank (device properties such as " DEVICE=b8:16").
struct KernelLogRecord {
    int facility = 0; // 0: written by the kernel itself; programs log under 1 and up
    int level = 0; // 0 emergency .. 7 debug
    quint64 sequence = 0;
    quint64 microsecondsSinceBoot = 0;
    QString message; // \xNN escapes decoded
};

// Every well-formed record of the text, oldest first; continuation and malformed lines
// are skipped.
QList<KernelLogRecord> parseKernelLog(const QByteArray& text);

// The disk event a kernel message reports: a source name that the watcher counts as
// disk-related and the event ID of the matching system-log event.
struct KernelDiskEvent {
    QString source;
    quint16 eventId = 0;
};

// Maps kernel messages to the watched events. X is the device the message names; the
// block-layer lines may start with "blk_update_request: " (older kernels).
//
// | kernel message                                | source              | ID  | meaning                   |
// |-----------------------------------------------|---------------------|-----|---------------------------|
// | "I/O error, dev X, sector ..."                | "disk X"            | 51  | a request failed for good |
// | "critical medium error, dev X, sector ..."    | "disk X"            | 7   | unreadable block          |
// | "timeout error, dev X, sector ..."            | "disk X"            | 9   | the disk did not answer   |
// | "ataN[.MM]: exception Emask ..."              | "storage ataN[.MM]" | 153 | command failed, retried   |
// | "ataN[.MM]: hard resetting link" (or soft)    | "storage ataN[.MM]" | 129 | bus reset issued          |
// | "nvme nvmeN: I/O ... QID ... timeout, ..."    | "storage nvmeN"     | 9   | NVMe command timed out    |
// | "nvme nvmeN: controller is down; will reset"  | "storage nvmeN"     | 129 | controller reset          |
// | "EXT4-fs error (device X): ..."               | "volume X"          | 55  | file system corrupt       |
// | "BTRFS error (device X): ..." (or critical)   | "volume X"          | 55  | file system corrupt       |
// | "XFS (X): ... corruption ..." (any case of C) | "volume X"          | 55  | file system corrupt       |
//
// The sources contain "disk", "stor" or "vol", so the watcher counts them as disk-related.
// Any other message reports no disk event (nullopt).
std::optional<KernelDiskEvent> kernelDiskEvent(const QString& message);

} // namespace platform
