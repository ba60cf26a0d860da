#pragma once

#include "app/history/alertrecord.h"
#include "app/history/diskkeymoves.h"
#include "app/history/historysamples.h"
#include "disk/benchmarkresult.h"
#include "disk/diskinfo.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class QSqlDatabase;

// The SQLite history of disk profiles, samples, SMART attribute values, alerts
// and benchmark results. The program uses one process-wide object (instance(),
// file "kestrova.db" in the application data folder, default connection); tests
// build their own on a given file. Used from the GUI thread only.
//
// Writers report failures as warnings and return nothing; readers return an
// empty list on failure. After a failed open() every statement fails and the
// program goes on without history.
class HistoryDatabase {
public:
    static HistoryDatabase& instance();

    // A database on the given file and its own connection (tests, tools).
    explicit HistoryDatabase(const QString& filePath);
    ~HistoryDatabase();
    HistoryDatabase(const HistoryDatabase&) = delete;
    HistoryDatabase& operator=(const HistoryDatabase&) = delete;

    // Opens the file and sets up the schema; a second call after success returns
    // true at once.
    bool open();
    bool isInitialized() const { return m_initialized; }
    // Why the last open() failed: the SQLite error text, or what kept the file from
    // being used; empty after a successful open.
    QString openError() const { return m_openError; }
    // The time source of the profile and sample writers (UTC now by default).
    using Clock = std::function<QDateTime()>;
    void setClock(Clock clock) { m_clock = std::move(clock); }
    QString databasePath() const { return m_dbPath; }

    // Groups the writes of one monitoring cycle (all disks) into one commit while it
    // lives; writers inside it do not commit on their own. The cycle lands whole or
    // not at all: the first failed write rolls the batch back, and the writes after
    // it in the same batch are refused.
    class WriteBatch {
    public:
        explicit WriteBatch(HistoryDatabase& database);
        ~WriteBatch();
        WriteBatch(const WriteBatch&) = delete;
        WriteBatch& operator=(const WriteBatch&) = delete;
        // True once a write inside the batch failed and everything was rolled back.
        bool failed() const;

    private:
        HistoryDatabase& m_database;
        bool m_owned;
    };

    // Switches the file to write-ahead logging with normal syncing: a commit then
    // costs no disk sync (the newest cycles may be lost on power failure, the file
    // stays consistent). Not done by open(); the file keeps the mode once set.
    bool useWriteAheadLog();

    // Each writer lands whole or not at all and returns false (with a warning) when
    // it did not land.
    bool upsertDiskProfile(const DiskInfo& disk);
    // One sample row and, when the disk has attributes, its attribute rows with the
    // same time, in one transaction: the first failed statement rolls all of them back.
    bool insertSample(const DiskInfo& disk);
    bool insertSmartAttrSamples(const QString& diskKey, const QDateTime& time, const QList<SmartAttribute>& attributes);
    bool insertAlert(const AlertRecord& alert);
    bool insertBenchmark(const QString& diskKey, const BenchmarkResult& result);

    // Readers give local wall-clock times with the UTC offset of their instant
    // (Qt::OffsetFromUTC, not Qt::LocalTime): Qt::ISODate text carries the offset.
    // Newest rows up to the limit, oldest first.
    QList<DiskSample> loadSamples(const QString& diskKey, int limit);
    QList<SmartAttrSample> loadSmartAttrSamples(const QString& diskKey, int attrId); // at most 500
    // Newest first.
    QList<AlertRecord> loadAlerts(const QString& diskKey, int limit);
    QList<AlertRecord> loadAllAlerts(int limit);
    QList<BenchmarkResult> loadBenchmarks(const QString& diskKey, int limit);

    // True when a row with that id exists and was marked.
    bool setAlertAcknowledged(qint64 alertId);
    // The message log's two bulk actions; on failure the database's error text.
    bool acknowledgeAllAlerts(QString* error = nullptr);
    bool clearAlerts(QString* error = nullptr);

    // Writes a consistent copy of the database to the target. Refuses a target that
    // is the live database (or its journal files); never touches the live file.
    bool backupTo(const QString& targetPath, QString* error = nullptr);

    // The disk's key (diskKeyOf): its trimmed serial, with "_ns%1" for a later NVMe
    // namespace and "_lun%1" for a LUN above 0 while only its USB bridge's serial is
    // known; keyed by where it sits ("pd_%1_%2" with its location, else "pd%1_%2" with
    // its drive number, then the model) when it has no usable serial or the scan
    // found its serial on another disk too.
    static QString diskKey(const DiskInfo& disk);

    // Model and capacity of every stored disk profile, by disk key; false when they
    // could not be read.
    bool loadStoredDiskIdentities(QHash<QString, StoredDiskIdentity>* identities);
    // Moves everything stored under one disk key to another (profile, samples,
    // attribute values, alerts, benchmarks) in one transaction; false when it failed
    // (nothing moved then).
    bool moveDiskHistory(const QString& fromKey, const QString& toKey);
    // The file the process-wide object uses.
    static QString defaultDatabasePath();

private:
    struct ProcessWide {};
    explicit HistoryDatabase(ProcessWide);
    class WriteGroup;
    QSqlDatabase database() const;
    bool setUpSchema();
    bool writeAttributeRows(const QString& diskKey, const QDateTime& time, const QList<SmartAttribute>& attributes);
    void runMigrations();

    QString m_connectionName;
    QString m_dbPath;          // empty until open() runs
    QString m_requestedPath;   // empty: the default location
    QString m_openError;
    bool m_initialized = false;
    bool m_batchOpen = false;   // a WriteBatch holds the connection's transaction
    bool m_batchFailed = false; // ... and a write inside it failed: it was rolled back
    Clock m_clock = [] { return QDateTime::currentDateTimeUtc(); };
};
