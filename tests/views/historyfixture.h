#pragma once

#include "app/history/historydatabase.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

// A history database of its own in a temporary folder, with writers for the
// rows the views read.
class HistoryFixture {
public:
    HistoryFixture() : history(dir.filePath(QStringLiteral("kestrova.db"))) { history.open(); }

    // One sample of the disk with that serial (its disk key) at a local time.
    void addSample(const QString& serial, const QDateTime& at, int temperatureC, int healthScore = 90,
                   quint64 reallocated = 0)
    {
        DiskInfo disk;
        disk.index = 0;
        disk.serial = serial;
        disk.temperatureC = temperatureC;
        disk.healthScore = healthScore;
        disk.reallocatedSectors = reallocated;
        history.setClock([at] { return at.toUTC(); });
        history.insertSample(disk);
    }

    // A sample row whose time cannot be read back.
    void addSampleWithBadTime(const QString& diskKey, int temperatureC, quint64 reallocated)
    {
        const QString connection = QStringLiteral("history-fixture-raw");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(history.databasePath());
            db.open();
            QSqlQuery query(db);
            query.prepare(QStringLiteral("INSERT INTO sample_logs (disk_key, sampled_at, temperature_c, health_score, "
                                         "reallocated_sectors, pending_sectors, uncorrectable_sectors, bytes_written) "
                                         "VALUES (?, 'not a time', ?, 50, ?, 0, 0, 0)"));
            query.addBindValue(diskKey);
            query.addBindValue(temperatureC);
            query.addBindValue(reallocated);
            query.exec();
        }
        QSqlDatabase::removeDatabase(connection);
    }

    void addBenchmark(const QString& diskKey, const QDateTime& at, double seqRead, double seqWrite, double read4k,
                      double write4k)
    {
        BenchmarkResult result;
        result.testedAt = at;
        result.seqReadMBps = seqRead;
        result.seqWriteMBps = seqWrite;
        result.rand4kReadMBps = read4k;
        result.rand4kWriteMBps = write4k;
        history.insertBenchmark(diskKey, result);
    }

    QTemporaryDir dir;
    HistoryDatabase history;
};

} // namespace testsupport
