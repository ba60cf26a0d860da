/*
 * Groups history writes into transactions on two levels. An outermost WriteBatch opens a
 * transaction that the WriteGroups made during its life join; without a batch, a group begins and
 * ends its own. They meet in the database object's m_batchOpen and m_batchFailed: a group that
 * abandons inside a batch rolls back the whole transaction and marks it failed, later groups then
 * refuse to begin, and the batch's destructor skips its commit.
 */
#include "app/history/historywritegroup.h"

#include "app/history/historysql.h"

#include <QSqlError>

using historysql::errorText;

HistoryDatabase::WriteBatch::WriteBatch(HistoryDatabase& database)
    : m_database(database)
    , m_owned(!database.m_batchOpen && database.database().isOpen() && database.database().transaction())
{
    // A batch made while another is open, or whose transaction did not start, owns nothing, and
    // its destructor leaves the flags and the transaction alone.
    if (m_owned) {
        database.m_batchOpen = true;
        database.m_batchFailed = false;
    }
}

HistoryDatabase::WriteBatch::~WriteBatch()
{
    if (!m_owned)
        return;
    m_database.m_batchOpen = false;
    if (m_database.m_batchFailed) {
        m_database.m_batchFailed = false; // rolled back when the write failed
        return;
    }
    QSqlDatabase db = m_database.database();
    if (!db.commit()) {
        qWarning("History commit failed: %s", errorText(db.lastError()).constData());
        db.rollback();
    }
}

bool HistoryDatabase::WriteBatch::failed() const
{
    return m_owned && m_database.m_batchFailed;
}

HistoryDatabase::WriteGroup::WriteGroup(HistoryDatabase& database, const char* warningFormat)
    : m_database(database)
{
    if (database.m_batchOpen) {
        m_begun = !database.m_batchFailed;
        if (!m_begun)
            qWarning(warningFormat, "the writes of this cycle were rolled back");
        return;
    }
    QSqlDatabase db = database.database();
    m_owned = db.isOpen() && db.transaction();
    m_begun = m_owned;
    if (!m_begun)
        qWarning(warningFormat, errorText(db.lastError()).constData());
}

HistoryDatabase::WriteGroup::~WriteGroup()
{
    if (m_begun && !m_finished)
        abandon();
}

bool HistoryDatabase::WriteGroup::commit()
{
    if (!m_begun || m_finished)
        return false;
    // Set before the outcome is known: a failed commit is rolled back below, and the destructor
    // must not abandon the group again.
    m_finished = true;
    if (!m_owned)
        return true; // the batch commits
    QSqlDatabase db = m_database.database();
    if (db.commit())
        return true;
    qWarning("History commit failed: %s", errorText(db.lastError()).constData());
    db.rollback();
    return false;
}

bool HistoryDatabase::WriteGroup::abandon()
{
    if (!m_begun || m_finished)
        return false;
    m_finished = true;
    // SQLite may already have rolled back on its own (disk full, I/O error); a second
    // rollback then fails harmlessly.
    m_database.database().rollback();
    if (!m_owned) {
        m_database.m_batchFailed = true;
        qWarning("History writes of this cycle rolled back");
    }
    return false;
}
