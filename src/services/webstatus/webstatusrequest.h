#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <functional>

// Parsing of the raw request bytes the status server receives. Pure functions so
// they run on captured requests.
namespace webstatus {

// Index just past the empty line that ends the request head (CR LF CR LF, or LF LF
// from lenient clients), or -1 while the head is incomplete.
qsizetype requestHeadEnd(QByteArrayView buffer);

// The request line is the bytes before the first CR LF (all bytes when there is none),
// split on single blanks with empty parts kept; a missing part is empty. Both parts
// are views into the request bytes.
struct RequestLine {
    QByteArrayView method;
    QByteArrayView target;
    // A blank follows the target (the line names a protocol version, or at least ends in a blank).
    bool blankAfterTarget = false;
};
RequestLine parseRequestLine(QByteArrayView request);

// The target up to its first "?" (Latin-1 bytes, not percent-decoded).
QByteArrayView requestPath(QByteArrayView target);

// The value of the target's "key" query item as QUrlQuery reads it from the target
// parsed by QUrl::fromEncoded in tolerant mode (pretty-decoded), in UTF-8; empty when
// there is none.
QByteArray queryKeyValue(QByteArrayView target);

// The password test: an empty password allows everything; otherwise an
// Authorization header with the Basic scheme (name and scheme in any letter case)
// whose secret (after the first ":") equals the password, or else the "key" query
// item of the request target when a blank follows the target. The password is
// given in UTF-8.
bool isAuthorized(QByteArrayView request, const QByteArray& passwordUtf8);

// True when a browser marks the request as coming from another site: a
// Sec-Fetch-Site other than "same-origin"/"none", or an Origin that is not this
// server's own (the Host header with http or https). Two Origin headers, or an
// Origin without exactly one Host, count as another site.
bool isCrossSiteRequest(QByteArrayView request);

// The name or address a Host header value names, in lower case, without port,
// IPv6 brackets or a trailing dot; empty when the value is malformed (characters
// that belong in no host name, a port that is not a number).
QString hostHeaderName(const QByteArray& value);

// "localhost" or a loopback address literal.
bool isLoopbackName(const QString& name);

// The defence against DNS rebinding for a server without a password: a page whose
// own name was pointed at this machine still sends that name as Host. Allowed are
// requests without Host (no browser omits it), and a single Host naming loopback or,
// when isOwnName says so, this machine.
bool isHostAllowed(QByteArrayView request, const std::function<bool(const QString&)>& isOwnName);

// The trimmed values of every header line named `name` (letter case ignored), in
// request order; header lines end at the first empty line.
QByteArrayList headerValues(QByteArrayView request, QByteArrayView name);

// The first of headerValues; `found` tells an absent header from an empty one.
QByteArray headerValue(QByteArrayView request, QByteArrayView name, bool* found = nullptr);

// Equality of a candidate with a secret in a time that depends only on the
// candidate's length, not on where the two differ.
bool secretsEqual(const QByteArray& candidate, const QByteArray& secret);

} // namespace webstatus
