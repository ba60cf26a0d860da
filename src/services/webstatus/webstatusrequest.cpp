#include "services/webstatus/webstatusrequest.h"

#include <QHostAddress>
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

// Calls visit(name, value) for every header line of the head (the lines after the
// request line, up to the empty line), both trimmed, until it returns false.
template <typename Visitor>
void forEachHeader(const QByteArray& request, Visitor visit)
{
    bool requestLine = true;
    forEachLine(request, [&](QByteArrayView line) {
        if (requestLine) {
            requestLine = false;
            return true;
        }
        if (line.isEmpty())
            return false; // end of the head
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return true;
        return visit(line.first(colon).trimmed(), line.sliced(colon + 1).trimmed());
    });
}

bool basicCredentialsMatch(const QByteArray& request, const QString& password)
{
    bool matched = false;
    // Every credential line is examined (no early exit) so the time taken does not
    // reveal which line carried the right password. Header name and scheme are
    // case-insensitive, as in every HTTP client.
    for (const QByteArray& value : headerValues(request, "Authorization")) {
        const qsizetype blank = value.indexOf(' ');
        if (blank < 0 || QByteArrayView(value).first(blank).compare("Basic", Qt::CaseInsensitive) != 0)
            continue;
        const QByteArray decoded = QByteArray::fromBase64(value.mid(blank + 1).trimmed());
        const qsizetype colon = decoded.indexOf(':');
        const QByteArray secret = colon < 0 ? decoded : decoded.mid(colon + 1);
        matched = passwordMatches(QString::fromUtf8(secret), password) || matched;
    }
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

QByteArrayList headerValues(const QByteArray& request, const QByteArray& name)
{
    QByteArrayList values;
    forEachHeader(request, [&](QByteArrayView headerName, QByteArrayView value) {
        if (headerName.compare(name, Qt::CaseInsensitive) == 0)
            values << value.toByteArray();
        return true;
    });
    return values;
}

QByteArray headerValue(const QByteArray& request, const QByteArray& name, bool* found)
{
    const QByteArrayList values = headerValues(request, name);
    if (found)
        *found = !values.isEmpty();
    return values.value(0);
}

bool isCrossSiteRequest(const QByteArray& request)
{
    for (const QByteArray& site : headerValues(request, "Sec-Fetch-Site")) {
        if (site.compare("same-origin", Qt::CaseInsensitive) != 0 && site.compare("none", Qt::CaseInsensitive) != 0)
            return true;
    }
    const QByteArrayList origins = headerValues(request, "Origin");
    if (origins.isEmpty())
        return false;
    const QByteArrayList hosts = headerValues(request, "Host");
    // Two origins, or an origin without one host to compare it with, cannot be trusted.
    if (origins.size() > 1 || hosts.size() != 1 || hosts.first().isEmpty())
        return true;
    const QByteArray& origin = origins.first();
    const QByteArray& host = hosts.first();
    return origin.compare("http://" + host, Qt::CaseInsensitive) != 0
        && origin.compare("https://" + host, Qt::CaseInsensitive) != 0;
}

QString hostHeaderName(const QByteArray& value)
{
    QByteArray name = value;
    QByteArray port;
    if (name.startsWith('[')) {
        const qsizetype close = name.indexOf(']');
        if (close < 0)
            return {};
        port = name.mid(close + 1);
        name = name.mid(1, close - 1);
        if (!port.isEmpty() && !port.startsWith(':'))
            return {};
        port = port.mid(1);
    } else if (name.count(':') == 1) {
        const qsizetype colon = name.indexOf(':');
        port = name.mid(colon + 1);
        name.truncate(colon);
    } else if (name.contains(':')) {
        return {}; // an IPv6 address must come in brackets
    }
    for (char c : std::as_const(port)) {
        if (c < '0' || c > '9')
            return {};
    }
    // A DNS name or an address literal; anything else (blanks, control bytes, "@",
    // "/") is no name a browser would send, so it names nothing.
    const bool bracketed = value.startsWith('[');
    for (char c : std::as_const(name)) {
        const bool nameCharacter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
            || c == '-' || (bracketed && (c == ':' || c == '%'));
        if (!nameCharacter)
            return {};
    }
    if (name.endsWith('.'))
        name.chop(1);
    return QString::fromLatin1(name).toLower();
}

bool isLoopbackName(const QString& name)
{
    if (name == QLatin1String("localhost"))
        return true;
    QHostAddress address;
    return address.setAddress(name) && address.isLoopback();
}

bool isHostAllowed(const QByteArray& request, const std::function<bool(const QString&)>& isOwnName)
{
    const QByteArrayList hosts = headerValues(request, "Host");
    if (hosts.isEmpty())
        return true; // not a browser: every browser names the host it thinks it talks to
    if (hosts.size() > 1)
        return false;
    const QString name = hostHeaderName(hosts.first());
    if (name.isEmpty())
        return false;
    return isLoopbackName(name) || (isOwnName && isOwnName(name));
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
