#include "services/webstatus/webstatusrequest.h"

#include <QHostAddress>
#include <QList>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <array>

namespace webstatus {

namespace {

// Calls visit(line) for every LF-separated line, trimmed, until it returns false.
template <typename Visitor>
void forEachLine(QByteArrayView data, Visitor visit)
{
    for (qsizetype start = 0; start <= data.size();) {
        qsizetype end = data.indexOf('\n', start);
        if (end < 0)
            end = data.size();
        if (!visit(data.sliced(start, end - start).trimmed()))
            return;
        start = end + 1;
    }
}

// Index of the first CR LF, or -1. A search for the single byte runs on memchr, which
// a search for the two-byte string does not.
qsizetype indexOfCrLf(QByteArrayView data)
{
    for (qsizetype cr = data.indexOf('\r'); cr >= 0; cr = data.indexOf('\r', cr + 1)) {
        if (cr + 1 < data.size() && data[cr + 1] == '\n')
            return cr;
    }
    return -1;
}

QByteArrayView firstLine(QByteArrayView request)
{
    const qsizetype end = indexOfCrLf(request);
    return end < 0 ? request : request.first(end);
}

// Calls visit(name, value) for every header line of the head (the lines after the
// request line, up to the empty line), both trimmed, until it returns false.
template <typename Visitor>
void forEachHeader(QByteArrayView request, Visitor visit)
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

// The UTF-8 a secret has once read as text: ASCII stays as it is; anything else goes
// through the decoder, which replaces malformed bytes as the comparison always has.
QByteArray secretAsText(const QByteArray& secret)
{
    for (char c : secret) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return QString::fromUtf8(secret).toUtf8();
    }
    return secret;
}

bool basicCredentialsMatch(QByteArrayView request, const QByteArray& passwordUtf8)
{
    bool matched = false;
    // Every credential line is examined (no early exit) so the time taken does not
    // reveal which line carried the right password. Header name and scheme are
    // case-insensitive, as in every HTTP client.
    forEachHeader(request, [&](QByteArrayView name, QByteArrayView value) {
        if (name.compare("Authorization", Qt::CaseInsensitive) != 0)
            return true;
        const qsizetype blank = value.indexOf(' ');
        if (blank < 0 || value.first(blank).compare("Basic", Qt::CaseInsensitive) != 0)
            return true;
        const QByteArray decoded = QByteArray::fromBase64(value.sliced(blank + 1).trimmed().toByteArray());
        const qsizetype colon = decoded.indexOf(':');
        const QByteArray secret = colon < 0 ? decoded : decoded.mid(colon + 1);
        matched = secretsEqual(secretAsText(secret), passwordUtf8) || matched;
        return true;
    });
    return matched;
}

// Characters QUrl keeps in a query as they are and QUrlQuery hands back unchanged:
// unreserved, sub-delimiters, ":", "@", "/" and "?". No "%" (nothing to decode) and
// no "#" (no fragment to cut).
constexpr std::array<bool, 256> kPlainQueryCharacters = [] {
    std::array<bool, 256> plain{};
    for (int c = 0; c < 256; ++c)
        plain[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    for (const char* c = "-._~!$'()*+,;=&:@/?"; *c; ++c)
        plain[static_cast<unsigned char>(*c)] = true;
    return plain;
}();

bool isPlainQueryCharacter(char c)
{
    return kPlainQueryCharacters[static_cast<unsigned char>(c)];
}

} // namespace

qsizetype requestHeadEnd(QByteArrayView buffer)
{
    // The earliest of CR LF CR LF and LF LF ends the head; both hold an LF early on.
    for (qsizetype lf = buffer.indexOf('\n'); lf >= 0; lf = buffer.indexOf('\n', lf + 1)) {
        if (lf + 1 < buffer.size() && buffer[lf + 1] == '\n')
            return lf + 2;
        if (lf >= 1 && lf + 2 < buffer.size() && buffer[lf - 1] == '\r' && buffer[lf + 1] == '\r'
            && buffer[lf + 2] == '\n')
            return lf + 3;
    }
    return -1;
}

RequestLine parseRequestLine(QByteArrayView request)
{
    const QByteArrayView line = firstLine(request);
    RequestLine parsed;
    const qsizetype first = line.indexOf(' ');
    parsed.method = first < 0 ? line : line.first(first);
    if (first < 0)
        return parsed;
    const qsizetype second = line.indexOf(' ', first + 1);
    parsed.blankAfterTarget = second >= 0;
    parsed.target = line.sliced(first + 1, (second < 0 ? line.size() : second) - first - 1);
    return parsed;
}

QByteArrayView requestPath(QByteArrayView target)
{
    const qsizetype query = target.indexOf('?');
    return query < 0 ? target : target.first(query);
}

QByteArray queryKeyValue(QByteArrayView target)
{
    // A path (not "//", which QUrl reads as an authority) and a query of plain
    // characters read the same split on "&" and "=" as through QUrl and QUrlQuery,
    // without building either.
    const bool plain = target.startsWith('/') && !target.startsWith("//")
        && std::all_of(target.begin(), target.end(), isPlainQueryCharacter);
    if (!plain) {
        const QUrl url = QUrl::fromEncoded(target.toByteArray(), QUrl::TolerantMode);
        return QUrlQuery(url).queryItemValue(QStringLiteral("key")).toUtf8();
    }
    const qsizetype question = target.indexOf('?');
    if (question < 0)
        return {};
    QByteArrayView rest = target.sliced(question + 1);
    while (!rest.isEmpty()) {
        const qsizetype amp = rest.indexOf('&');
        const QByteArrayView item = amp < 0 ? rest : rest.first(amp);
        rest = amp < 0 ? QByteArrayView() : rest.sliced(amp + 1);
        const qsizetype equals = item.indexOf('=');
        if ((equals < 0 ? item : item.first(equals)) == "key")
            return equals < 0 ? QByteArray() : item.sliced(equals + 1).toByteArray();
    }
    return {};
}

bool isAuthorized(QByteArrayView request, const QByteArray& passwordUtf8)
{
    if (passwordUtf8.isEmpty())
        return true;
    if (basicCredentialsMatch(request, passwordUtf8))
        return true;
    const RequestLine line = parseRequestLine(request);
    return line.blankAfterTarget && secretsEqual(queryKeyValue(line.target), passwordUtf8);
}

QByteArrayList headerValues(QByteArrayView request, QByteArrayView name)
{
    QByteArrayList values;
    forEachHeader(request, [&](QByteArrayView headerName, QByteArrayView value) {
        if (headerName.compare(name, Qt::CaseInsensitive) == 0)
            values << value.toByteArray();
        return true;
    });
    return values;
}

QByteArray headerValue(QByteArrayView request, QByteArrayView name, bool* found)
{
    const QByteArrayList values = headerValues(request, name);
    if (found)
        *found = !values.isEmpty();
    return values.value(0);
}

bool isCrossSiteRequest(QByteArrayView request)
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

bool isHostAllowed(QByteArrayView request, const std::function<bool(const QString&)>& isOwnName)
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
