#pragma once

#include "app/history/historydatabase.h"
#include "services/monitoring/criticalactionlatch.h"
#include "support/tempsettingsstore.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

// Monitoring cycles over the docks of tests/fixtures/dock as the window runs them
// (the whole disk scan, then records, moves and alerts), with a settings store and
// a history database of their own. Create one per test.
class DockCycles {
public:
    DockCycles();

    // A disk seated in a bay: the disk of one fixture file at the place another
    // fixture file of the dock describes (its drive number, device, location, LUN
    // and bridge).
    struct Seat {
        QString place;
        QString disk;
    };
    // Every disk of the dock in its own bay.
    static QList<Seat> inTheirBays(const QString& dock);

    // One scan of the dock with the disks seated as given (bays not given are
    // empty). Without SAT no ATA command reaches a disk: only what the bridge
    // reports itself is read.
    QList<DiskInfo> scan(const QString& dock, const QList<Seat>& seats, bool sat = true);
    // One monitoring cycle over a scan's disks: records, key moves, alert rules.
    QList<AlertRecord> cycle(const QList<DiskInfo>& disks);

    // A statement on the database file through a connection of its own (what an
    // earlier version of the program left, or a fault to inject); for a query, its
    // rows with the columns joined by "|".
    QStringList runOnFile(const QString& sql);

    HistoryDatabase& db() { return *m_db; }
    QHash<QString, DiskInfo> previousStates;
    CriticalActionLatch latch;

private:
    static QJsonObject fixture(const QString& dock, const QString& file);

    TempStore m_store;
    QTemporaryDir m_dir;
    std::unique_ptr<HistoryDatabase> m_db;
};

// The scan's disk keys, in list order.
QStringList diskKeys(const QList<DiskInfo>& disks);
// The key of the scan's disk with that own serial; empty when none has it.
QString keyOfSerial(const QList<DiskInfo>& disks, const QString& serial);

} // namespace testsupport
