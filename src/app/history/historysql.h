#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// Small helpers shared by the history database's statements.
namespace historysql {

// Driver error text for the warning channel.
inline QByteArray errorText(const QSqlError& error) { return error.text().toLocal8Bit(); }

// Every time column holds fixed-width UTC text with milliseconds, so text order is time order.
inline QString toDbTime(const QDateTime& time) { return time.toUTC().toString(Qt::ISODateWithMs); }
inline QDateTime fromDbTime(const QString& text) { return QDateTime::fromString(text, Qt::ISODateWithMs).toLocalTime(); }

// Begins a transaction unless one is open (the caller groups more); true when it began one.
inline bool beginUnlessOpen(QSqlDatabase db)
{
    // The driver's own flag is not exposed; BEGIN fails inside an open transaction.
    return db.isOpen() && db.transaction();
}

inline void commitOwned(QSqlDatabase db, bool owned)
{
    if (owned && !db.commit()) {
        qWarning("History commit failed: %s", errorText(db.lastError()).constData());
        db.rollback();
    }
}

// Groups several statements into one commit. When a transaction is already open
// (a write batch), it neither begins nor commits.
class ScopedTransaction {
public:
    explicit ScopedTransaction(QSqlDatabase db) : m_db(std::move(db)), m_owned(beginUnlessOpen(m_db)) {}
    ~ScopedTransaction() { commitOwned(m_db, m_owned); }
    ScopedTransaction(const ScopedTransaction&) = delete;
    ScopedTransaction& operator=(const ScopedTransaction&) = delete;

private:
    QSqlDatabase m_db;
    bool m_owned;
};

} // namespace historysql
