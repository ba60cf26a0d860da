/*
 * Steps one SQLite statement on a connection that QtSql has opened. The constructor borrows the
 * driver's handle and owns only the statement; parameters are bound before the first next(), and
 * the column getters apply to the row it last reached. The first error is kept, and from then on
 * next() returns false.
 */
#include "app/history/sqliteread.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>
#include <sqlite3.h>

SqliteRead::SqliteRead(const QSqlDatabase& db, const char* sql)
{
    const QVariant handle = db.isOpen() && db.driver() ? db.driver()->handle() : QVariant();
    // The variant holds the pointer itself, so constData() is the address of an sqlite3*; the type
    // name is checked before that cast.
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        m_handle = *static_cast<sqlite3* const*>(handle.constData());
    if (!m_handle) {
        fail(db.isOpen() ? QStringLiteral("not an SQLite connection") : QStringLiteral("Driver not loaded"));
        return;
    }
    if (sqlite3_prepare_v2(m_handle, sql, -1, &m_statement, nullptr) != SQLITE_OK) {
        fail(QString::fromUtf8(sqlite3_errmsg(m_handle)));
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

SqliteRead::~SqliteRead()
{
    sqlite3_finalize(m_statement);
}

void SqliteRead::fail(const QString& reason)
{
    // The first reason is kept over later ones. An empty one is replaced, since failed() tests for
    // an empty string.
    if (m_error.isEmpty())
        m_error = reason.isEmpty() ? QStringLiteral("unknown SQLite error") : reason;
}

void SqliteRead::bind(const char* name, const QString& text)
{
    if (!m_statement)
        return;
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, as utf8 is gone on return. An unknown name
    // gives index 0, which SQLite refuses, so it ends in fail().
    if (sqlite3_bind_text(m_statement, sqlite3_bind_parameter_index(m_statement, name), utf8.constData(),
                          int(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail(QString::fromUtf8(sqlite3_errmsg(m_handle)));
}

void SqliteRead::bind(const char* name, int value)
{
    if (m_statement && sqlite3_bind_int(m_statement, sqlite3_bind_parameter_index(m_statement, name), value) != SQLITE_OK)
        fail(QString::fromUtf8(sqlite3_errmsg(m_handle)));
}

bool SqliteRead::next()
{
    if (!m_statement || failed())
        return false;
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE)
        fail(QString::fromUtf8(sqlite3_errmsg(m_handle)));
    return false;
}

qint64 SqliteRead::integer(int column) const { return sqlite3_column_int64(m_statement, column); }

double SqliteRead::real(int column) const { return sqlite3_column_double(m_statement, column); }

QByteArrayView SqliteRead::utf8(int column) const
{
    // The text is fetched before its length because this call may convert the column. The view
    // holds only until the next step.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return bytes ? QByteArrayView(bytes, sqlite3_column_bytes(m_statement, column)) : QByteArrayView();
}

QString SqliteRead::text(int column) const
{
    const QByteArrayView bytes = utf8(column);
    return QString::fromUtf8(bytes.data(), bytes.size());
}
