/*
 * Plays docks full of simulated disks through the monitoring cycle. JSON fixtures become drive
 * specs, scan() turns these into disks, and cycle() records them in a history database and returns
 * the alerts. The database and the previous states live as long as the DockCycles object, so the
 * order of cycles matters. runOnFile() queries the same database over a connection of its own.
 */
#include "dockcycles.h"

#include "app/settings/appsettings.h"
#include "disk/diskscanworker.h"
#include "platform/sim/simbackend.h"
#include "services/monitoring/monitoringcycle.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace testsupport {

namespace {

const QString FixtureRoot = QStringLiteral(KESTROVA_TEST_FIXTURES "/dock/");

// Where a disk sits, as opposed to what the disk is.
const char* const PlaceMembers[] = {"driveNumber", "device", "location", "bridgeLun", "bridgeLocation"};

} // namespace

// The path comes from m_dir, so the class must declare m_dir before m_db.
DockCycles::DockCycles()
    : m_db(std::make_unique<HistoryDatabase>(m_dir.filePath(QStringLiteral("kestrova.db"))))
{
    if (!m_db->open())
        qFatal("cannot open the history database");
}

// Each file serves as both disk and place, sorted by name so that the order is stable.
QList<DockCycles::Seat> DockCycles::inTheirBays(const QString& dock)
{
    QList<Seat> seats;
    for (const QString& file : QDir(FixtureRoot + dock).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
        seats.append({file, file});
    return seats;
}

// Only a file that can't be opened is fatal; malformed JSON yields an empty object.
QJsonObject DockCycles::fixture(const QString& dock, const QString& file)
{
    QFile f(FixtureRoot + dock + QLatin1Char('/') + file);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing dock fixture %s/%s", qPrintable(dock), qPrintable(file));
    return QJsonDocument::fromJson(f.readAll()).object();
}

QList<DiskInfo> DockCycles::scan(const QString& dock, const QList<Seat>& seats, bool sat)
{
    QList<platform::SimDriveSpec> drives;
    for (const Seat& seat : seats) {
        QJsonObject disk = fixture(dock, seat.disk);
        const QJsonObject place = fixture(dock, seat.place);
        // With disk A and place B, A keeps its identity but takes B's driveNumber and the rest. A
        // member that B lacks is removed from A, because inserting an undefined value deletes the
        // key.
        for (const char* member : PlaceMembers)
            disk.insert(QLatin1String(member), place.value(QLatin1String(member)));
        if (!sat)
            disk.remove(QStringLiteral("ata"));
        platform::SimDriveSpec drive;
        QString error;
        if (!platform::parseSimDriveSpec(disk, &drive, &error))
            qFatal("%s: %s", qPrintable(seat.disk), qPrintable(error));
        drives.append(drive);
    }
    platform::SimBackend backend(drives);
    return scanDisks(backend);
}

QList<AlertRecord> DockCycles::cycle(const QList<DiskInfo>& disks)
{
    // Key moves found while recording must reach previousStates before cycleAlerts() uses it.
    followDiskKeyMoves(recordCycleHistory(*m_db, disks), &previousStates, &latch);
    return cycleAlerts(disks, AlertConfig(), AppSettings(), &previousStates, QDateTime::currentDateTime());
}

// Columns are joined with a bar, as in "1|A". An error comes back as a row starting with "failed:
// ".
QStringList DockCycles::runOnFile(const QString& sql)
{
    QStringList rows;
    {
        // The inner block destroys the query and the connection object before removeDatabase(),
        // which needs the connection to be out of use.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dock_cycles"));
        other.setDatabaseName(m_db->databasePath());
        QSqlQuery query(other);
        if (!other.open() || !query.exec(sql))
            rows << QStringLiteral("failed: ") + query.lastError().text();
        while (query.next()) {
            QStringList columns;
            for (int i = 0; i < query.record().count(); ++i)
                columns << query.value(i).toString();
            rows << columns.join(QLatin1Char('|'));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("dock_cycles"));
    return rows;
}

QStringList diskKeys(const QList<DiskInfo>& disks)
{
    QStringList keys;
    for (const DiskInfo& disk : disks)
        keys << HistoryDatabase::diskKey(disk);
    return keys;
}

// The first disk with this serial wins; without one the key is a null string.
QString keyOfSerial(const QList<DiskInfo>& disks, const QString& serial)
{
    for (const DiskInfo& disk : disks) {
        if (disk.serial == serial)
            return HistoryDatabase::diskKey(disk);
    }
    return QString();
}

} // namespace testsupport
