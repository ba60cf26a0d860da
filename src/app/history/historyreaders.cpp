/*
 * Runs the history SELECT statements and turns their rows into records. Each loader hands readRows
 * a statement, a lambda that binds its parameters and a decoder for one row; readRows steps the
 * statement through SqliteRead and decodes with one LocalTimeReader for the whole read. The
 * decoders pick columns by position, so their indexes must follow the SELECT lists. Rows arrive
 * newest first; the sample and attribute loaders turn that round, while alerts and benchmarks keep
 * it.
 */
#include "app/history/historydatabase.h"

#include "app/history/historyreadsql.h"
#include "app/history/localtimereader.h"
#include "app/history/sqliteread.h"

#include <QSqlDatabase>
#include <algorithm>

namespace {

constexpr int kAttributeHistoryLimit = 500;
// A limit is room reserved for the result at once, up to this many rows.
constexpr int kMostRowsReserved = 4096;

// Runs a read and decodes each result row; the result is walked once. A failed
// read gives no rows and, when a warning format is given, prints the reason.
template <typename Row, typename Bind, typename Decode>
QList<Row> readRows(const QSqlDatabase& db, const char* sql, int limit, Bind bind, const char* warningFormat,
                    Decode decode)
{
    QList<Row> rows;
    // A limit of 500 reserves 500 places, 100000 reserves 4096 and lets the list grow from there,
    // and -1, which SQLite takes as no limit, reserves none.
    rows.reserve(qBound(0, limit, kMostRowsReserved));
    SqliteRead read(db, sql);
    bind(read);
    const LocalTimeReader localTime;
    while (read.next())
        rows.append(decode(read, localTime));
    // next() ends the loop both after the last row and on an error, so this check tells them
    // apart; rows decoded before the error are dropped.
    if (read.failed()) {
        if (warningFormat)
            qWarning(warningFormat, read.error().toLocal8Bit().constData());
        return {};
    }
    return rows;
}

// Text of a column whose values repeat from row to row (disk keys, alert types,
// severities): a value seen before shares the string made for it then instead of
// decoding and allocating it again.
class RepeatedText {
public:
    QString operator()(QByteArrayView utf8)
    {
        for (const auto& [bytes, text] : m_seen) {
            if (bytes == utf8)
                return text;
        }
        QString text = QString::fromUtf8(utf8.data(), utf8.size());
        // The first 16 distinct values stay and none is evicted; a 17th is decoded anew each time
        // it appears, which keeps the linear search short. The bytes are copied because the view
        // points into SQLite's current row.
        if (m_seen.size() < kMostRemembered)
            m_seen.append({utf8.toByteArray(), text});
        return text;
    }

private:
    static constexpr qsizetype kMostRemembered = 16;
    QList<std::pair<QByteArray, QString>> m_seen;
};

// Decodes the rows of one alerts read; only the message is new text on every row.
class AlertRowDecoder {
public:
    AlertRecord operator()(const SqliteRead& row, const LocalTimeReader& localTime)
    {
        AlertRecord a;
        a.id = row.integer(0);
        a.diskKey = m_diskKeys(row.utf8(1));
        a.alertAt = localTime(row.utf8(2));
        a.alertType = m_types(row.utf8(3));
        a.severity = m_severities(row.utf8(4));
        a.message = row.text(5);
        a.acknowledged = row.integer(6) != 0;
        return a;
    }

private:
    // One store per column, so that many disk keys cannot use up the places for types and
    // severities.
    RepeatedText m_diskKeys;
    RepeatedText m_types;
    RepeatedText m_severities;
};

} // namespace

QList<DiskSample> HistoryDatabase::loadSamples(const QString& diskKey, int limit)
{
    const char* sql = historyreadsql::kSamples;
    const auto bind = [&](SqliteRead& read) {
        read.bind(":key", diskKey);
        read.bind(":limit", limit);
    };
    QList<DiskSample> samples = readRows<DiskSample>(
        database(), sql, limit, bind, "loadSamples failed: %s", [](const SqliteRead& row, const LocalTimeReader& localTime) {
            DiskSample s;
            s.sampledAt = localTime(row.utf8(0));
            s.temperatureC = int(row.integer(1));
            s.healthScore = int(row.integer(2));
            // The writers store these counts as signed 64-bit integers, and the cast restores
            // large ones: 2^64 - 1 is stored as -1 and comes back as 2^64 - 1.
            s.reallocatedSectors = quint64(row.integer(3));
            s.pendingSectors = quint64(row.integer(4));
            s.uncorrectableSectors = quint64(row.integer(5));
            s.bytesWritten = quint64(row.integer(6));
            return s;
        });
    // LIMIT must cut while the newest rows come first. With rows at times 1 to 5 and limit 3, the
    // read gives 5, 4, 3 and the caller gets 3, 4, 5.
    std::reverse(samples.begin(), samples.end());
    return samples;
}

QList<SmartAttrSample> HistoryDatabase::loadSmartAttrSamples(const QString& diskKey, int attrId)
{
    const char* sql = historyreadsql::kSmartAttrSamples;
    const auto bind = [&](SqliteRead& read) {
        read.bind(":key", diskKey);
        read.bind(":id", attrId);
        read.bind(":limit", kAttributeHistoryLimit);
    };
    // The statement filters on attr_id without selecting it, so the id comes from the argument and
    // column 1 is already the name.
    const auto decode = [attrId](const SqliteRead& row, const LocalTimeReader& localTime) {
        SmartAttrSample s;
        s.sampledAt = localTime(row.utf8(0));
        s.attrId = attrId;
        s.attrName = row.text(1);
        s.current = int(row.integer(2));
        s.worst = int(row.integer(3));
        s.raw = quint64(row.integer(4));
        return s;
    };
    QList<SmartAttrSample> samples =
        readRows<SmartAttrSample>(database(), sql, kAttributeHistoryLimit, bind, "loadSmartAttrSamples failed: %s", decode);
    std::reverse(samples.begin(), samples.end());
    return samples;
}

QList<AlertRecord> HistoryDatabase::loadAlerts(const QString& diskKey, int limit)
{
    const char* sql = historyreadsql::kDiskAlerts;
    const auto bind = [&](SqliteRead& read) {
        read.bind(":key", diskKey);
        read.bind(":limit", limit);
    };
    // The decoder is made for this call, so its remembered texts last for one read only.
    return readRows<AlertRecord>(database(), sql, limit, bind, nullptr, AlertRowDecoder());
}

QList<AlertRecord> HistoryDatabase::loadAllAlerts(int limit)
{
    const char* sql = historyreadsql::kAllAlerts;
    return readRows<AlertRecord>(database(), sql, limit, [&](SqliteRead& read) { read.bind(":limit", limit); },
                                 nullptr, AlertRowDecoder());
}

QList<BenchmarkResult> HistoryDatabase::loadBenchmarks(const QString& diskKey, int limit)
{
    const char* sql = historyreadsql::kBenchmarks;
    const auto bind = [&](SqliteRead& read) {
        read.bind(":key", diskKey);
        read.bind(":limit", limit);
    };
    // Without a warning format, a failed read looks to the caller like a disk that has no
    // benchmarks.
    return readRows<BenchmarkResult>(database(), sql, limit, bind, nullptr, [](const SqliteRead& row, const LocalTimeReader& localTime) {
        BenchmarkResult r;
        r.testedAt = localTime(row.utf8(0));
        r.fileSizeMB = int(row.integer(1));
        r.seqReadMBps = row.real(2);
        r.seqWriteMBps = row.real(3);
        r.rand4kReadMBps = row.real(4);
        r.rand4kWriteMBps = row.real(5);
        r.rand4kQd32ReadIops = row.real(6);
        r.rand4kQd32WriteIops = row.real(7);
        r.testPath = row.text(8);
        r.summary = row.text(9);
        return r;
    });
}
