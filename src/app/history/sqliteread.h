#pragma once

#include <QByteArrayView>
#include <QString>

class QSqlDatabase;
struct sqlite3;
struct sqlite3_stmt;

// One read statement run directly on the SQLite handle of a QtSql connection.
// QtSql boxes every column of every row in a QVariant (text converted to UTF-16 on
// the way), which costs more than SQLite's own work for the chart reads; here the
// values are taken straight from SQLite. Debian's Qt SQLite driver uses the system
// library, the one this program links.
class SqliteRead {
public:
    // Named parameters (":key") as in QtSql. A connection that is not open, or a
    // statement that does not prepare, leaves the read failed with the reason.
    SqliteRead(const QSqlDatabase& db, const char* sql);
    ~SqliteRead();
    SqliteRead(const SqliteRead&) = delete;
    SqliteRead& operator=(const SqliteRead&) = delete;

    void bind(const char* name, const QString& text);
    void bind(const char* name, int value);

    // The next row; false at the end and on failure (see failed()).
    bool next();
    bool failed() const { return !m_error.isEmpty(); }
    const QString& error() const { return m_error; }

    // Column values of the current row (NULL reads 0 or empty).
    qint64 integer(int column) const;
    double real(int column) const;
    QString text(int column) const;
    QByteArrayView utf8(int column) const;

private:
    void fail(const QString& reason);

    sqlite3* m_handle = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    QString m_error;
};
