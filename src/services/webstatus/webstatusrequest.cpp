#include "services/webstatus/webstatusrequest.h"

#include <QList>
#include <QUrl>
#include <QUrlQuery>

namespace webstatus {

namespace {

// Calls visit(line) for every LF-separated line, trimmed, until it returns false.
template <typename Visitor>
void forEachLine(const QByteArray& request, Visitor visit)
{
    const QByteArrayView data(request);
    for (qsizetype start = 0; start <= data.size();) {
        qsizetype end = data.indexOf('\n', start);
        if (end < 0)
            end = data.size();
        if (!visit(data.sliced(start, end - start).trimmed()))
            return;
        start = end + 1;
    }
}

QByteArray firstLine(const QByteArray& request)
{
    const qsizetype end = request.indexOf("\r\n");
    return end < 0 ? request : request.left(end);
}

bool passwordMatches(const QString& candidate, const QString& password)
{
    return secretsEqual(candidate.toUtf8(), password.toUtf8());
}

bool basicCredentialsMatch(const QByteArray& request, const QString& password)
{
    static const QByteArrayView prefix("Authorization: Basic ");
    bool matched = false;
    // Every credential line is examined (no early exit) so the time taken does not
    // reveal which line carried the right password.
    forEachLine(request, [&](QByteArrayView line) {
        if (line.startsWith(prefix)) {
            const QByteArray decoded = QByteArray::fromBase64(line.sliced(prefix.size()).trimmed().toByteArray());
            const qsizetype colon = decoded.indexOf(':');
            const QByteArray secret = colon < 0 ? decoded : decoded.mid(colon + 1);
            matched = passwordMatches(QString::fromUtf8(secret), password) || matched;
        }
        return true;
    });
    return matched;
}

bool queryKeyMatches(const QByteArray& request, const QString& password)
{
    const QByteArray line = firstLine(request);
    const qsizetype first = line.indexOf(' ');
    if (first < 0)
        return false;
    const qsizetype second = line.indexOf(' ', first + 1);
    if (second < 0)
        return false;
    const QUrl url = QUrl::fromEncoded(line.mid(first + 1, second - first - 1), QUrl::TolerantMode);
    return passwordMatches(QUrlQuery(url).queryItemValue(QStringLiteral("key")), password);
}

} // namespace

qsizetype requestHeadEnd(const QByteArray& buffer)
{
    const qsizetype crlf = buffer.indexOf("\r\n\r\n");
    const qsizetype lf = buffer.indexOf("\n\n");
    const qsizetype crlfEnd = crlf < 0 ? -1 : crlf + 4;
    const qsizetype lfEnd = lf < 0 ? -1 : lf + 2;
    if (crlfEnd < 0 || lfEnd < 0)
        return qMax(crlfEnd, lfEnd);
    return qMin(crlfEnd, lfEnd);
}

RequestLine parseRequestLine(const QByteArray& request)
{
    const QList<QByteArray> parts = firstLine(request).split(' ');
    RequestLine line;
    line.method = parts.value(0);
    line.target = parts.value(1);
    return line;
}

QString requestPath(const QByteArray& target)
{
    const qsizetype query = target.indexOf('?');
    return QString::fromLatin1(query < 0 ? target : target.left(query));
}

bool isAuthorized(const QByteArray& request, const QString& password)
{
    if (password.isEmpty())
        return true;
    return basicCredentialsMatch(request, password) || queryKeyMatches(request, password);
}

QByteArray headerValue(const QByteArray& request, const QByteArray& name, bool* found)
{
    bool seen = false;
    QByteArray value;
    bool requestLine = true;
    forEachLine(request, [&](QByteArrayView line) {
        if (requestLine) {
            requestLine = false;
            return true;
        }
        if (line.isEmpty())
            return false; // end of the head
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || line.first(colon).trimmed().compare(name, Qt::CaseInsensitive) != 0)
            return true;
        seen = true;
        value = line.sliced(colon + 1).trimmed().toByteArray();
        return false;
    });
    if (found)
        *found = seen;
    return value;
}

bool isCrossSiteRequest(const QByteArray& request)
{
    const QByteArray site = headerValue(request, "Sec-Fetch-Site").toLower();
    if (!site.isEmpty() && site != "same-origin" && site != "none")
        return true;
    bool hasOrigin = false;
    const QByteArray origin = headerValue(request, "Origin", &hasOrigin);
    if (!hasOrigin)
        return false;
    const QByteArray host = headerValue(request, "Host");
    if (host.isEmpty())
        return true;
    return origin.compare("http://" + host, Qt::CaseInsensitive) != 0
        && origin.compare("https://" + host, Qt::CaseInsensitive) != 0;
}

bool secretsEqual(const QByteArray& candidate, const QByteArray& secret)
{
    // The loop runs over the candidate whatever it holds, so neither the position of
    // the first difference nor the secret's content changes the time taken.
    if (secret.isEmpty())
        return candidate.isEmpty();
    unsigned diff = candidate.size() == secret.size() ? 0u : 1u;
    for (qsizetype i = 0; i < candidate.size(); ++i)
        diff |= static_cast<unsigned char>(candidate.at(i) ^ secret.at(i % secret.size()));
    return diff == 0;
}

} // namespace webstatus
