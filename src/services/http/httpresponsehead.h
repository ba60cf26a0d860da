#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// Bounds of one response head (the status line and the header fields, interim 1xx
// heads and trailer fields included). No web interface, agent or manifest server
// needs more; a peer sending more is hostile or broken, so the exchange ends there.
constexpr qsizetype maxHttpHeadLineBytes = 8 * 1024;   // one line, its line end included
constexpr qsizetype maxHttpHeadBytes = 64 * 1024;      // every head line of the response
constexpr int maxHttpHeaderFields = 100;               // in one head

// The status line and header fields of a response.
struct HttpResponseHead {
    int status = 0;
    QByteArray reason;
    QList<QPair<QByteArray, QByteArray>> fields;   // names as sent, values trimmed, in order

    // The value of the last field of that name (any letter case); empty when absent.
    QByteArray value(const QByteArray& name) const;
};

// Reads the head lines of a response one at a time, as the HTTP library hands them
// over (each with its line end): keeps the status, reason and fields of the last head
// and holds the peer to the bounds above. Knows nothing of connections, so it works on
// captured lines (and is fuzzed that way).
class HttpHeadReader {
public:
    // False once the lines passed a bound: the response must not be read further.
    bool addLine(const QByteArray& line);

    const HttpResponseHead& head() const { return head_; }
    // The head of a final (not 1xx) response has ended.
    bool complete() const { return complete_; }

private:
    bool addField(const QByteArray& text);

    HttpResponseHead head_;
    qsizetype bytes_ = 0;   // every line so far, interim heads and trailers included
    bool inHead_ = false;
    bool complete_ = false;
};
