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

// Groups several statements into one commit. When a transaction is already open
// (the caller groups more), it neither begins nor commits.
class ScopedTransaction {
public:
    explicit ScopedTransaction(QSqlDatabase db) : m_db(std::move(db)), m_owned(m_db.transaction()) {}
    ~ScopedTransaction()
    {
        if (m_owned && !m_db.commit()) {
            qWarning("History commit failed: %s", errorText(m_db.lastError()).constData());
            m_db.rollback();
        }
    }
    ScopedTransaction(const ScopedTransaction&) = delete;
    ScopedTransaction& operator=(const ScopedTransaction&) = delete;

private:
    QSqlDatabase m_db;
    bool m_owned;
};

} // namespace historysql
