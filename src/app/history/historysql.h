#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantMap>

// Small helpers shared by the history database's statements.
namespace historysql {

// Driver error text for the warning channel.
inline QByteArray errorText(const QSqlError& error) { return error.text().toLocal8Bit(); }

// Every time column holds fixed-width UTC text with milliseconds, so text order is time order.
// (Readers turn it into local time with LocalTimeReader.)
inline QString toDbTime(const QDateTime& time) { return time.toUTC().toString(Qt::ISODateWithMs); }

// Prepares and runs a statement with its named values bound. A failure is
// reported with the warning format (one %s for the driver text) when one is given.
inline bool runStatement(QSqlQuery& q, const QString& sql, const QVariantMap& values, const char* warningFormat)
{
    q.prepare(sql);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        q.bindValue(it.key(), it.value());
    if (q.exec())
        return true;
    if (warningFormat)
        qWarning(warningFormat, errorText(q.lastError()).constData());
    return false;
}

} // namespace historysql
