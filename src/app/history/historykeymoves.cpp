// History that moves from one disk key to another (planDiskKeyMoves decides which):
// what the stored profiles are, and the move itself.
#include "app/history/historydatabase.h"

#include "app/history/historysql.h"
#include "app/history/historywritegroup.h"

#include <QSqlQuery>

using namespace historysql;

// The map is cleared before the query, so a failed statement leaves it empty rather than holding
// old entries.
bool HistoryDatabase::loadStoredDiskIdentities(QHash<QString, StoredDiskIdentity>* identities)
{
    identities->clear();
    QSqlQuery q(database());
    if (!runStatement(q, QStringLiteral("SELECT disk_key, model, capacity_bytes FROM disks"), {},
                      "loadStoredDiskIdentities failed: %s"))
        return false;
    while (q.next())
        identities->insert(q.value(0).toString(), {q.value(1).toString(), q.value(2).toLongLong()});
    return true;
}

// disk_key is unique in "disks", so the move fails as a whole if toKey already has a profile;
// planDiskKeyMoves skips such disks. A table without rows for fromKey is no failure.
bool HistoryDatabase::moveDiskHistory(const QString& fromKey, const QString& toKey)
{
    static const char* const tables[] = {"disks", "sample_logs", "smart_attr_history", "alerts", "benchmark_results"};
    WriteGroup group(*this, "moveDiskHistory failed: %s");
    bool ok = group.begun();
    QSqlQuery q(database());
    for (const char* table : tables) {
        // Once ok is false the remaining updates are skipped. SQL can't bind a table name, so it
        // comes from the fixed list, while both keys are bound.
        ok = ok
            && runStatement(q, QStringLiteral("UPDATE %1 SET disk_key = :to WHERE disk_key = :from").arg(QLatin1String(table)),
                            {{QStringLiteral(":to"), toKey}, {QStringLiteral(":from"), fromKey}},
                            "moveDiskHistory failed: %s");
    }
    return ok ? group.commit() : group.abandon();
}
