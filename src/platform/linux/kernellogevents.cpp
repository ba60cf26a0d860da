/*
 * Parses kernel log text into records and maps message texts to disk events. Each line is split at
 * its first semicolon into a numeric header and a message, whose escapes are decoded before any
 * rule sees it. The event rules work on that decoded message alone, so the two public functions
 * can be used separately.
 */
#include "platform/linux/kernellogevents.h"

#include <QRegularExpression>

namespace platform {

namespace {

// "\x0a" and friends: the kernel escapes unprintable bytes of a message this way.
QString decodeEscapes(const QByteArray& raw)
{
    QByteArray out;
    out.reserve(raw.size());
    for (int i = 0; i < raw.size(); ++i) {
        // The bound makes sure both digits are there, so an escape cut off at the end is copied as
        // it stands. Digits that do not parse as hexadecimal are copied too.
        if (raw.at(i) == '\\' && i + 3 < raw.size() && raw.at(i + 1) == 'x') {
            bool ok = false;
            const int value = raw.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out.append(char(value));
                i += 3;
                continue;
            }
        }
        out.append(raw.at(i));
    }
    // Bytes are gathered first and decoded together, because one UTF-8 character may arrive as
    // several escapes: \xc3\xa9 becomes a single letter.
    return QString::fromUtf8(out);
}

// May have filled part of the record when it returns false, so the caller must discard it then.
bool parseRecord(const QByteArray& line, KernelLogRecord* record)
{
    // Only the first semicolon separates header from message; later ones belong to the message.
    const int semicolon = line.indexOf(';');
    if (semicolon < 0)
        return false;
    const QList<QByteArray> fields = line.left(semicolon).split(',');
    if (fields.size() < 4)
        return false;
    bool priorityOk = false, sequenceOk = false, timeOk = false;
    const int priority = fields.at(0).toInt(&priorityOk);
    record->sequence = fields.at(1).toULongLong(&sequenceOk);
    record->microsecondsSinceBoot = fields.at(2).toULongLong(&timeOk);
    // No kernel has been up for 2^52 us (142 years); a larger stamp is not a record, and
    // adding it to the boot time would overflow.
    constexpr quint64 LongestUptimeUs = quint64(1) << 52;
    if (!priorityOk || !sequenceOk || !timeOk || priority < 0 || record->microsecondsSinceBoot > LongestUptimeUs)
        return false;
    // The low three bits hold the level and the rest the facility: priority 30 gives facility 3
    // and level 6.
    record->facility = priority >> 3;
    record->level = priority & 7;
    record->message = decodeEscapes(line.mid(semicolon + 1));
    return true;
}

struct EventRule {
    QRegularExpression pattern; // group 1 names the device
    const char* sourcePrefix;
    quint16 eventId;
};

// Built on the first call and shared afterwards, which saves compiling the patterns for each
// message. The patterns are anchored at the start, so a message that merely quotes such a text
// further on does not match.
const QList<EventRule>& eventRules()
{
    static const QList<EventRule> rules = {
        {QRegularExpression(QStringLiteral(R"(^(?:blk_update_request: )?I/O error, dev (\S+?),)")), "disk", 51},
        {QRegularExpression(QStringLiteral(R"(^(?:blk_update_request: )?critical medium error, dev (\S+?),)")), "disk",
         7},
        {QRegularExpression(QStringLiteral(R"(^(?:blk_update_request: )?timeout error, dev (\S+?),)")), "disk", 9},
        {QRegularExpression(QStringLiteral(R"(^(ata\d+(?:\.\d+)?): exception Emask)")), "storage", 153},
        {QRegularExpression(QStringLiteral(R"(^(ata\d+(?:\.\d+)?): (?:hard|soft) resetting link)")), "storage", 129},
        {QRegularExpression(QStringLiteral(R"(^nvme (nvme\d+): I/O .*QID \d+ timeout)")), "storage", 9},
        {QRegularExpression(QStringLiteral(R"(^nvme (nvme\d+): controller is down; will reset)")), "storage", 129},
        {QRegularExpression(QStringLiteral(R"(^EXT4-fs error \(device ([^)]+)\))")), "volume", 55},
        {QRegularExpression(QStringLiteral(R"(^BTRFS (?:error|critical) \(device ([^)]+)\))")), "volume", 55},
        {QRegularExpression(QStringLiteral(R"(^XFS \(([^)]+)\): .*[Cc]orruption)")), "volume", 55},
    };
    return rules;
}

} // namespace

QList<KernelLogRecord> parseKernelLog(const QByteArray& text)
{
    QList<KernelLogRecord> records;
    for (const QByteArray& line : text.split('\n')) {
        if (line.isEmpty() || line.startsWith(' '))
            continue;
        KernelLogRecord record;
        if (parseRecord(line, &record))
            records << record;
    }
    return records;
}

std::optional<KernelDiskEvent> kernelDiskEvent(const QString& message)
{
    // The first matching rule wins. "blk_update_request: I/O error, dev sdb, sector 2048" gives
    // source "disk sdb" and ID 51, the device name ending at the comma.
    for (const EventRule& rule : eventRules()) {
        const QRegularExpressionMatch match = rule.pattern.match(message);
        if (match.hasMatch())
            return KernelDiskEvent{QLatin1String(rule.sourcePrefix) + QLatin1Char(' ') + match.captured(1),
                                   rule.eventId};
    }
    return std::nullopt;
}

} // namespace platform
