#include "app/history/historydatabase.h"

#include "app/history/historysql.h"
#include "app/history/historywritegroup.h"
#include "disk/diskkey.h"
#include "platform/security/privatefiles.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

using historysql::errorText;

namespace {

const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS disks (id INTEGER PRIMARY KEY AUTOINCREMENT, disk_key TEXT NOT NULL UNIQUE, "
    "serial_number TEXT, model TEXT, firmware TEXT, bus_type TEXT, media_type TEXT, capacity_bytes INTEGER, "
    "device_path TEXT, first_seen TEXT NOT NULL, last_seen TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS sample_logs (id INTEGER PRIMARY KEY AUTOINCREMENT, disk_key TEXT NOT NULL, "
    "sampled_at TEXT NOT NULL, temperature_c INTEGER, health_score INTEGER, reallocated_sectors INTEGER, "
    "pending_sectors INTEGER, uncorrectable_sectors INTEGER, bytes_written INTEGER)",
    "CREATE INDEX IF NOT EXISTS idx_sample_disk_time ON sample_logs(disk_key, sampled_at)",
    "CREATE TABLE IF NOT EXISTS alerts (id INTEGER PRIMARY KEY AUTOINCREMENT, disk_key TEXT NOT NULL, "
    "alert_at TEXT NOT NULL, alert_type TEXT NOT NULL, severity TEXT NOT NULL, message TEXT NOT NULL, "
    "acknowledged INTEGER DEFAULT 0)",
    "CREATE INDEX IF NOT EXISTS idx_alerts_disk ON alerts(disk_key, alert_at)",
    // The message log and status pages read the newest alerts of all disks; a disk
    // that stays hot raises one per cycle, so that read must not sort the table.
    "CREATE INDEX IF NOT EXISTS idx_alerts_time ON alerts(alert_at)",
    "CREATE TABLE IF NOT EXISTS benchmark_results (id INTEGER PRIMARY KEY AUTOINCREMENT, disk_key TEXT NOT NULL, "
    "tested_at TEXT NOT NULL, file_size_mb INTEGER, seq_read_mbps REAL, seq_write_mbps REAL, "
    "rand_read_4k_mbps REAL, rand_write_4k_mbps REAL, rand_read_4k_qd32_iops REAL, rand_write_4k_qd32_iops REAL, "
    "test_path TEXT, summary TEXT)",
    "CREATE INDEX IF NOT EXISTS idx_benchmark_disk ON benchmark_results(disk_key, tested_at)",
    "CREATE TABLE IF NOT EXISTS smart_attr_history (id INTEGER PRIMARY KEY AUTOINCREMENT, disk_key TEXT NOT NULL, "
    "sampled_at TEXT NOT NULL, attr_id INTEGER NOT NULL, attr_name TEXT, current_val INTEGER, worst_val INTEGER, "
    "raw_val INTEGER)",
    "CREATE INDEX IF NOT EXISTS idx_smart_attr_disk_attr_time ON smart_attr_history(disk_key, attr_id, sampled_at)",
};

// Columns added after the first release; on a current file they already exist.
const char* const kMigrations[] = {
    "ALTER TABLE benchmark_results ADD COLUMN rand_read_4k_qd32_iops REAL",
    "ALTER TABLE benchmark_results ADD COLUMN rand_write_4k_qd32_iops REAL",
};

// SQLite opens the journals beside the database by name and follows a link there as
// it follows one at the database itself.
const char* const kFileSuffixes[] = {"", "-journal", "-wal", "-shm"};

// True when a symbolic link stands at the database's name or at one of its journals
// (refused and logged).
bool linkAtDatabaseFiles(const QString& databasePath)
{
    bool found = false;
    for (const char* suffix : kFileSuffixes)
        found = platform::isRefusedLink(databasePath + QLatin1String(suffix)) || found;
    return found;
}

// SQLite's own words ("file is not a database"), without the driver's addition.
QString sqliteText(const QSqlError& error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

QString uniqueConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("kestrova_history_%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

HistoryDatabase& HistoryDatabase::instance()
{
    static HistoryDatabase database{ProcessWide{}};
    return database;
}

HistoryDatabase::HistoryDatabase(ProcessWide) : m_connectionName(QLatin1String(QSqlDatabase::defaultConnection)) {}

HistoryDatabase::HistoryDatabase(const QString& filePath)
    : m_connectionName(uniqueConnectionName()), m_requestedPath(filePath)
{
}

HistoryDatabase::~HistoryDatabase()
{
    // The process-wide object keeps its connection to the end of the process.
    if (m_connectionName == QLatin1String(QSqlDatabase::defaultConnection) || !QSqlDatabase::contains(m_connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString HistoryDatabase::defaultDatabasePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/kestrova.db");
}

QSqlDatabase HistoryDatabase::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

bool HistoryDatabase::open()
{
    if (m_initialized)
        return true;
    m_dbPath = m_requestedPath.isEmpty() ? defaultDatabasePath() : m_requestedPath;
    // The folder and a new file are private whatever the umask; SQLite keeps the file's
    // mode and gives its journals the same. A folder another user owns or can change is
    // not opened at all: SQLite would create the file there. Nor is a link at the file's
    // name or a journal's: SQLite would write through it, wherever it leads.
    m_openError.clear();
    if (!platform::ensurePrivateFolder(QFileInfo(m_dbPath).absolutePath())) {
        m_openError = QStringLiteral("cannot use the folder of %1").arg(m_dbPath);
        qWarning("Database open failed: %s", qUtf8Printable(m_openError));
        return false;
    }
    if (linkAtDatabaseFiles(m_dbPath)) {
        m_openError = QStringLiteral("a symbolic link stands at %1 or a journal of it").arg(m_dbPath);
        qWarning("Database open failed: %s", qUtf8Printable(m_openError));
        return false;
    }
    if (!platform::preparePrivateFile(m_dbPath)) {
        m_openError = QStringLiteral("cannot create %1").arg(m_dbPath);
        qWarning("Database open failed: %s", qUtf8Printable(m_openError));
        return false;
    }

    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
        ? QSqlDatabase::database(m_connectionName, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(m_dbPath);
    if (!db.open()) {
        m_openError = sqliteText(db.lastError());
        qWarning("Database open failed: %s", errorText(db.lastError()).constData());
        return false;
    }
    if (!setUpSchema())
        return false;
    m_initialized = true;
    return true;
}

bool HistoryDatabase::setUpSchema()
{
    {
        // One commit for the whole schema: a new file costs one disk sync, not nine.
        WriteGroup group(*this, "SQL init failed: %s");
        QSqlQuery query(database());
        for (const char* statement : kSchema) {
            if (!query.exec(QLatin1String(statement))) {
                m_openError = sqliteText(query.lastError());
                qWarning("SQL init failed: %s", errorText(query.lastError()).constData());
                return false;
            }
        }
        if (group.begun() && !group.commit()) {
            m_openError = sqliteText(database().lastError());
            return false;
        }
    }
    runMigrations();
    return true;
}

void HistoryDatabase::runMigrations()
{
    for (const char* statement : kMigrations) {
        QSqlQuery query(database());
        if (query.exec(QLatin1String(statement)))
            continue;
        const QString error = query.lastError().text();
        if (!error.contains(QLatin1String("duplicate column"), Qt::CaseInsensitive))
            qWarning("DB migration: %s (%s)", statement, error.toLocal8Bit().constData());
    }
}

QString HistoryDatabase::diskKey(const DiskInfo& disk) { return diskKeyOf(disk); }
