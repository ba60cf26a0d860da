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
qsizetype requestHeadEnd(const QByteArray& buffer);

// The request line is the bytes before the first CR LF (all bytes when there is none),
// split on single blanks with empty parts kept; a missing part is empty.
struct RequestLine {
    QByteArray method;
    QByteArray target;
};
RequestLine parseRequestLine(const QByteArray& request);

// The target read as Latin-1 up to its first "?", not percent-decoded.
QString requestPath(const QByteArray& target);

// The password test: an empty password allows everything; otherwise an
// Authorization header with the Basic scheme (name and scheme in any letter case)
// whose secret (after the first ":") equals the password, or else the "key" query
// item of the request target.
bool isAuthorized(const QByteArray& request, const QString& password);

// True when a browser marks the request as coming from another site: a
// Sec-Fetch-Site other than "same-origin"/"none", or an Origin that is not this
// server's own (the Host header with http or https). Two Origin headers, or an
// Origin without exactly one Host, count as another site.
bool isCrossSiteRequest(const QByteArray& request);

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
bool isHostAllowed(const QByteArray& request, const std::function<bool(const QString&)>& isOwnName);

// The trimmed values of every header line named `name` (letter case ignored), in
// request order; header lines end at the first empty line.
QByteArrayList headerValues(const QByteArray& request, const QByteArray& name);

// The first of headerValues; `found` tells an absent header from an empty one.
QByteArray headerValue(const QByteArray& request, const QByteArray& name, bool* found = nullptr);

// Equality of a candidate with a secret in a time that depends only on the
// candidate's length, not on where the two differ.
bool secretsEqual(const QByteArray& candidate, const QByteArray& secret);

} // namespace webstatus
