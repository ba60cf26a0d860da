#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

using NasQueryItems = QList<QPair<QString, QString>>;

// A request URL on a box: the base URL's path (decoded) with "/" appended when it
// lacks one, then the relative path; the base URL's query replaced by the items in order.
QUrl nasRequestUrl(const QUrl& base, const QString& relativePath, const NasQueryItems& items);

// "webapi/" followed by the CGI name, by the rule above.
QUrl buildSynologyApiUrl(const QUrl& base, const QString& cgiName, const NasQueryItems& items);

// The largest answer read from a box: a login or a disk list is a few kilobytes.
constexpr qint64 maxNasAnswerBytes = 8 * 1024 * 1024;

// One GET with the NAS client's User-Agent, waiting at most 8000 ms. The body, or an
// empty array on failure with the reason in *error. HTTP error statuses fail too, and
// so does a body over maxNasAnswerBytes; error texts carry no query value of the URL
// (passwords, session ids).
QByteArray nasHttpGet(const QUrl& url, QString* error = nullptr);

// The translation context of the NAS client's texts.
class NasClient {
    Q_DECLARE_TR_FUNCTIONS(NasClient)
};
