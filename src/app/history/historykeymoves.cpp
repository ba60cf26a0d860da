// History that moves from one disk key to another: a disk behind a USB bridge whose
// own serial is read for the first time takes along what its bay's key holds.
#include "app/history/historydatabase.h"

#include "app/history/historysql.h"
#include "app/history/historywritegroup.h"

#include <QSqlQuery>

using namespace historysql;

QString HistoryDatabase::bridgeKeyToAdopt(const DiskInfo& disk)
{
    const QString oldKey = bridgeKey(disk);
    const QString newKey = diskKey(disk);
    if (oldKey.isEmpty() || oldKey == newKey)
        return QString();
    QSqlQuery q(database());
    if (!runStatement(q, QStringLiteral("SELECT 1 FROM disks WHERE disk_key = :key"), {{QStringLiteral(":key"), newKey}},
                      nullptr) || q.next())
        return QString(); // not the first time: what the bay's key holds since is another disk's
    if (!runStatement(q, QStringLiteral("SELECT model, capacity_bytes FROM disks WHERE disk_key = :key"),
                      {{QStringLiteral(":key"), oldKey}}, nullptr)
        || !q.next())
        return QString();
    const bool sameDisk = q.value(0).toString() == disk.model && q.value(1).toLongLong() == qint64(disk.sizeBytes);
    return sameDisk ? oldKey : QString();
}

bool HistoryDatabase::moveDiskHistory(const QString& fromKey, const QString& toKey)
{
    static const char* const tables[] = {"disks", "sample_logs", "smart_attr_history", "alerts", "benchmark_results"};
    WriteGroup group(*this, "moveDiskHistory failed: %s");
    bool ok = group.begun();
    QSqlQuery q(database());
    for (const char* table : tables) {
        ok = ok
            && runStatement(q, QStringLiteral("UPDATE %1 SET disk_key = :to WHERE disk_key = :from").arg(QLatin1String(table)),
                            {{QStringLiteral(":to"), toKey}, {QStringLiteral(":from"), fromKey}},
                            "moveDiskHistory failed: %s");
    }
    return ok ? group.commit() : group.abandon();
}
