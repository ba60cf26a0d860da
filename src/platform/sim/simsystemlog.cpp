/*
 * Plays back a system log held in memory or read from a JSON fixture, handing the records out
 * newest first in batches. Each successful open reads the fixture file again if one is named, then
 * gives the new reader its own list, so a later open cannot disturb a walk already under way. The
 * list is kept oldest first and the reader walks it from the end.
 */
#include "platform/system/systemlog.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace platform {

namespace {

class SimLogReader : public SystemLogReader {
public:
    // m_next takes its start from m_records after the move, which works because m_records is
    // declared first. A batch size below 1 becomes 1, since an empty batch would end the walk.
    SimLogReader(QList<SystemLogRecord> oldestFirst, int batchSize)
        : m_records(std::move(oldestFirst)), m_next(m_records.size()), m_batchSize(qMax(1, batchSize))
    {
    }

    bool readBackwards(QList<SystemLogRecord>* batch) override
    {
        // With 5 records and a batch size of 2, the calls give indexes 4 and 3, then 2 and 1, then
        // 0, then false.
        batch->clear();
        while (m_next > 0 && batch->size() < m_batchSize)
            batch->append(m_records.at(--m_next));
        return !batch->isEmpty();
    }

private:
    QList<SystemLogRecord> m_records;
    qsizetype m_next;
    int m_batchSize;
};

} // namespace

bool SimSystemLog::parseFixture(const QByteArray& json, QList<SystemLogRecord>* records, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (!doc.isObject() || !doc.object().value(QStringLiteral("records")).isArray()) {
        if (error)
            *error = doc.isNull() ? parseError.errorString() : QStringLiteral("no \"records\" array");
        return false;
    }
    records->clear();
    for (const QJsonValue& value : doc.object().value(QStringLiteral("records")).toArray()) {
        const QJsonObject object = value.toObject();
        const QDateTime time = QDateTime::fromString(object.value(QStringLiteral("time")).toString(), Qt::ISODate);
        const double number = object.value(QStringLiteral("record")).toDouble(-1);
        const double identifier = object.value(QStringLiteral("eventId")).toDouble(-1);
        // The -1 defaults make a missing or non-numeric field fail here, before the casts to 32
        // bits.
        if (number < 0 || number > 0xFFFFFFFFu || identifier < 0 || identifier > 0xFFFFFFFFu || !time.isValid()) {
            if (error)
                *error = QStringLiteral("record %1: needs \"record\", \"eventId\" and \"time\"").arg(records->size());
            return false;
        }
        SystemLogRecord record;
        record.recordNumber = quint32(number);
        record.eventIdentifier = quint32(identifier);
        record.source = object.value(QStringLiteral("source")).toString();
        record.timeGenerated = time.toSecsSinceEpoch();
        record.message = object.value(QStringLiteral("message")).toString();
        records->append(record);
    }
    return true;
}

std::unique_ptr<SystemLogReader> SimSystemLog::open()
{
    ++opens;
    if (!openable)
        return nullptr;
    if (!m_fixtureFile.isEmpty()) {
        QFile file(m_fixtureFile);
        // Parsing into a separate list keeps the old m_records when the JSON is bad. A file that
        // cannot be opened leaves the error empty and clears them.
        QList<SystemLogRecord> loaded;
        QString error;
        if (file.open(QIODevice::ReadOnly) && parseFixture(file.readAll(), &loaded, &error))
            m_records = loaded;
        else if (!error.isEmpty())
            qWarning("Simulated system log %s: %s", qUtf8Printable(m_fixtureFile), qUtf8Printable(error));
        else
            m_records.clear();
    }
    return std::make_unique<SimLogReader>(m_records, batchSize);
}

} // namespace platform
