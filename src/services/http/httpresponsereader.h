#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// Bounds of one response head (the status line and the header fields, interim 1xx
// heads included). No web interface, agent or manifest server needs more; a peer
// sending more is hostile or broken, so the exchange ends there.
constexpr qsizetype maxHttpHeadLineBytes = 8 * 1024;   // one line, its line end included
constexpr qsizetype maxHttpHeadBytes = 64 * 1024;      // every head line of the response
constexpr int maxHttpHeaderFields = 100;

// The status line and header fields of a response.
struct HttpResponseHead {
    int status = 0;
    QByteArray reason;
    QList<QPair<QByteArray, QByteArray>> fields;   // names as sent, values trimmed, in order

    // The value of the last field of that name (any letter case); empty when absent.
    QByteArray value(const QByteArray& name) const;
};

// Reads one HTTP/1.1 response from the bytes a connection delivers, in pieces of any
// size: the head within the bounds above, then the body framed by Transfer-Encoding
// chunked, Content-Length, or the end of the connection, up to maxBodyBytes. Knows
// nothing of sockets, so it works on captured bytes (and is fuzzed that way).
class HttpResponseReader {
public:
    enum class Step { NeedMore, Done, Failed };
    enum class Failure { None, Malformed, HeadTooLarge, BodyTooLarge, Truncated };

    explicit HttpResponseReader(qint64 maxBodyBytes) : maxBodyBytes_(maxBodyBytes) {}

    // The next bytes of the connection. Bytes after the end of the response are ignored.
    Step feed(const QByteArray& bytes);
    // The peer closed the connection: the end of a body framed by it; a response cut
    // short anywhere else fails as Truncated.
    Step finish();

    Step step() const { return step_; }
    Failure failure() const { return failure_; }
    bool headComplete() const { return state_ > State::Head; }
    const HttpResponseHead& head() const { return head_; }
    const QByteArray& body() const { return body_; }

private:
    enum class State { Head, FixedBody, ChunkSize, ChunkData, ChunkDataEnd, Trailer, BodyUntilClose, End };

    Step fail(Failure failure);
    Step done();
    // Takes one line from pending_ (its line end removed); false when none is complete.
    bool takeLine(QByteArray* line, qsizetype maxLineBytes);
    bool readHeadLine(const QByteArray& line);
    bool parseStatusLine(const QByteArray& line);
    bool parseField(const QByteArray& line);
    bool beginBody();
    bool parseChunkSize(const QByteArray& line);
    bool appendBody(const QByteArray& bytes);
    void run();

    qint64 maxBodyBytes_;
    State state_ = State::Head;
    Step step_ = Step::NeedMore;
    Failure failure_ = Failure::None;
    QByteArray pending_;          // received, not yet consumed (one line at most in the head)
    qsizetype headBytes_ = 0;     // head and trailer lines consumed so far
    bool statusLineRead_ = false;
    HttpResponseHead head_;
    qint64 remaining_ = 0;        // of the fixed body or the current chunk
    QByteArray body_;
};
