#pragma once

#include "app/history/historydatabase.h"

#include <QSqlDatabase>

// The writes of one writer call (a sample with its attribute rows, one alert, ...)
// as one unit: in its own transaction, or in the open write batch's. begun() false
// means nothing may be written (no transaction could start, or the batch already
// failed; reported with the writer's warning format, one %s). commit() lands the unit (a batch commits later); abandon(), or leaving
// the scope without commit(), rolls it back, and inside a batch the whole batch.
class HistoryDatabase::WriteGroup {
public:
    WriteGroup(HistoryDatabase& database, const char* warningFormat);
    ~WriteGroup();
    WriteGroup(const WriteGroup&) = delete;
    WriteGroup& operator=(const WriteGroup&) = delete;

    bool begun() const { return m_begun; }
    bool commit();
    bool abandon();

private:
    HistoryDatabase& m_database;
    bool m_owned = false;   // this group began the transaction
    bool m_begun = false;
    bool m_finished = false;
};
