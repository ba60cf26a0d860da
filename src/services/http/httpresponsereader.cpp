/*
 * Turns response bytes into a head and a body with a state machine. feed() appends to pending_,
 * and run() consumes it until the response ends, fails or needs more bytes; a state takes either a
 * whole line or whatever body bytes are there. The end of the final head leads to beginBody(),
 * which picks the framing. Parsing helpers return false to refuse input and may set failure_
 * first; run() reports Malformed otherwise. Once step_ has left NeedMore, further calls change
 * nothing. A body framed by the connection's end is complete only when finish() is called.
 */
#include "services/http/httpresponsereader.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// A chunk-size line: hex digits and optional extensions; nothing sensible is longer.
constexpr qsizetype maxChunkSizeLineBytes = 1024;
// More hex digits than this cannot be a size (and would overflow).
constexpr qsizetype maxChunkSizeDigits = 15;

bool isTokenChar(char c)
{
    // strchr also finds the terminating null, so a NUL byte has to be ruled out first.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || (c != '\0' && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr);
}

bool isDigits(const QByteArray& text)
{
    // all_of is true for an empty range, hence the separate test. A sign is refused too, though
    // toLongLong would take it.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Every Content-Length value (one field may list several) must state the same size.
bool contentLength(const QList<QPair<QByteArray, QByteArray>>& fields, qint64* length)
{
    // Without such a field the result is true and *length keeps the caller's value. "5, 5" gives
    // 5; "5, 6" and "5,,5" are refused.
    bool seen = false;
    for (const auto& [name, value] : fields) {
        if (name.compare("content-length", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray& piece : value.split(',')) {
            const QByteArray digits = piece.trimmed();
            // 18 digits always fit a qint64; no answer of ours comes near.
            if (!isDigits(digits) || digits.size() > 18)
                return false;
            const qint64 size = digits.toLongLong();
            if (seen && size != *length)
                return false;
            *length = size;
            seen = true;
        }
    }
    return true;
}

} // namespace

QByteArray HttpResponseHead::value(const QByteArray& name) const
{
    for (auto it = fields.crbegin(); it != fields.crend(); ++it) {
        if (it->first.compare(name, Qt::CaseInsensitive) == 0)
            return it->second;
    }
    return {};
}

// The partial body is dropped, so body() is empty after a failure; the head read so far stays
// available.
HttpResponseReader::Step HttpResponseReader::fail(Failure failure)
{
    failure_ = failure;
    step_ = Step::Failed;
    pending_.clear();
    body_.clear();
    return step_;
}

HttpResponseReader::Step HttpResponseReader::done()
{
    state_ = State::End;
    step_ = Step::Done;
    // Whatever followed the response is discarded here.
    pending_.clear();
    return step_;
}

HttpResponseReader::Step HttpResponseReader::feed(const QByteArray& bytes)
{
    if (step_ != Step::NeedMore)
        return step_;
    pending_ += bytes;
    run();
    return step_;
}

HttpResponseReader::Step HttpResponseReader::finish()
{
    if (step_ != Step::NeedMore)
        return step_;
    // run() has already moved every received byte into body_ in this state, so nothing is left to
    // consume.
    if (state_ == State::BodyUntilClose)
        return done();
    return fail(Failure::Truncated);
}

bool HttpResponseReader::takeLine(QByteArray* line, qsizetype maxLineBytes)
{
    const qsizetype end = pending_.indexOf('\n');
    // False stands both for a line that has not ended yet and for one over the bound; callers tell
    // them apart by the size of pending_. A line of exactly maxLineBytes, line end included, is
    // taken.
    if (end < 0 || end + 1 > maxLineBytes)
        return false;
    *line = pending_.left(end);
    if (line->endsWith('\r'))
        line->chop(1);
    pending_.remove(0, end + 1);
    return true;
}

bool HttpResponseReader::parseStatusLine(const QByteArray& line)
{
    // "HTTP/1.x 200 Reason"; the reason may be empty or missing.
    if (!line.startsWith("HTTP/1.") || line.size() < 12 || line.at(7) < '0' || line.at(7) > '9' || line.at(8) != ' ')
        return false;
    // In "HTTP/1.1 200 OK" the minor version is at index 7, the code at 9 to 11 and the reason
    // from 13. A line of 12 characters has no reason, and mid(13) is then empty.
    const QByteArray code = line.mid(9, 3);
    if (!isDigits(code) || (line.size() > 12 && line.at(12) != ' '))
        return false;
    head_.status = code.toInt();
    head_.reason = line.mid(13).trimmed();
    return head_.status >= 100;
}

bool HttpResponseReader::parseField(const QByteArray& line)
{
    if (line.startsWith(' ') || line.startsWith('\t')) {
        // An old-style continuation of the previous field's value.
        if (head_.fields.isEmpty())
            return false;
        QByteArray& value = head_.fields.last().second;
        // "a" continued by a line "  b" becomes "a b"; the outer trim removes the joining space
        // when the first value was empty.
        value = (value + ' ' + line.trimmed()).trimmed();
        return true;
    }
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return false;
    const QByteArray name = line.left(colon);
    // A space is no token character, so "Name : x" is refused.
    if (!std::all_of(name.begin(), name.end(), isTokenChar))
        return false;
    if (head_.fields.size() >= maxHttpHeaderFields) {
        // Set before returning, so that run() reports this instead of Malformed.
        failure_ = Failure::HeadTooLarge;
        return false;
    }
    head_.fields.append({name, line.mid(colon + 1).trimmed()});
    return true;
}

bool HttpResponseReader::readHeadLine(const QByteArray& line)
{
    if (!statusLineRead_) {
        if (line.isEmpty())
            return true;   // stray line ends before the status line are passed over
        statusLineRead_ = true;
        return parseStatusLine(line);
    }
    if (!line.isEmpty())
        return parseField(line);
    // The end of a head. An interim answer (100 Continue, 103 Early Hints) precedes the real one.
    if (head_.status < 200) {
        if (head_.status == 101)
            return false;   // never asked to switch protocols
        // Fields of the interim head must not show up in the final one. headBytes_ is not reset,
        // so a peer sending interim heads without end still runs into the bound.
        head_ = HttpResponseHead();
        statusLineRead_ = false;
        return true;
    }
    return beginBody();
}

bool HttpResponseReader::beginBody()
{
    // These statuses have no body, whatever their header fields say.
    if (head_.status == 204 || head_.status == 304) {
        done();
        return true;
    }
    // Several fields form one list: "gzip" and then "chunked" give ",gzip,chunked". When any is
    // present, Content-Length is not consulted.
    QByteArray codings;
    for (const auto& [name, value] : head_.fields) {
        if (name.compare("transfer-encoding", Qt::CaseInsensitive) == 0)
            codings += ',' + value;
    }
    if (!codings.isEmpty()) {
        // Chunked when it is the last coding; otherwise the body ends with the connection.
        const QList<QByteArray> list = codings.split(',');
        // Searching from the back passes over empty items, so "chunked," still counts as chunked.
        const auto last = std::find_if(list.crbegin(), list.crend(), [](const QByteArray& c) { return !c.trimmed().isEmpty(); });
        const bool chunked = last != list.crend() && last->trimmed().compare("chunked", Qt::CaseInsensitive) == 0;
        state_ = chunked ? State::ChunkSize : State::BodyUntilClose;
        return true;
    }
    qint64 length = -1;
    if (!contentLength(head_.fields, &length))
        return false;
    if (length < 0) {
        state_ = State::BodyUntilClose;
        return true;
    }
    // A stated size over the limit fails before any of the body is stored.
    if (length > maxBodyBytes_) {
        failure_ = Failure::BodyTooLarge;
        return false;
    }
    remaining_ = length;
    state_ = State::FixedBody;
    // run() waits for bytes in FixedBody, so an empty body has to end here.
    if (length == 0)
        done();
    return true;
}

bool HttpResponseReader::parseChunkSize(const QByteArray& line)
{
    // Extensions are cut off: "1A;x=y" is read as 1A, a chunk of 26 bytes.
    const qsizetype semicolon = line.indexOf(';');
    const QByteArray digits = (semicolon < 0 ? line : line.left(semicolon)).trimmed();
    if (digits.isEmpty() || digits.size() > maxChunkSizeDigits
        || !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(uchar(c)) != 0; }))
        return false;
    const qint64 size = digits.toLongLong(nullptr, 16);
    // Compares with the room left, so no sum can overflow: with a limit of 100 and 90 bytes
    // stored, a chunk of 11 is refused.
    if (size > maxBodyBytes_ - body_.size()) {
        failure_ = Failure::BodyTooLarge;
        return false;
    }
    remaining_ = size;
    // A chunk of size zero is the last one; trailer fields or an empty line follow.
    state_ = size == 0 ? State::Trailer : State::ChunkData;
    return true;
}

bool HttpResponseReader::appendBody(const QByteArray& bytes)
{
    // For a body that ends with the connection this is the only size check, as no length was
    // announced.
    if (body_.size() + bytes.size() > maxBodyBytes_) {
        failure_ = Failure::BodyTooLarge;
        return false;
    }
    body_ += bytes;
    return true;
}

void HttpResponseReader::run()
{
    // Keeps a more exact reason that a helper has already set.
    const auto malformed = [this] { fail(failure_ == Failure::None ? Failure::Malformed : failure_); };
    QByteArray line;
    while (step_ == Step::NeedMore) {
        switch (state_) {
        case State::Head:
        case State::Trailer: {
            // Trailer lines count against the head's bounds: both are header fields.
            const qsizetype before = pending_.size();
            if (!takeLine(&line, maxHttpHeadLineBytes)) {
                // Unfinished lines count as well, so pending_ cannot grow without limit while a
                // line end is awaited.
                if (pending_.size() > maxHttpHeadLineBytes || headBytes_ + pending_.size() > maxHttpHeadBytes)
                    fail(Failure::HeadTooLarge);
                return;
            }
            // The difference includes the line end, which takeLine() removes from the line itself.
            headBytes_ += before - pending_.size();
            if (headBytes_ > maxHttpHeadBytes) {
                fail(Failure::HeadTooLarge);
                return;
            }
            // Trailer fields are dropped, not added to the head; the empty line ends the response.
            if (state_ == State::Trailer) {
                if (line.isEmpty())
                    done();
                break;
            }
            if (!readHeadLine(line))
                malformed();
            break;
        }
        case State::FixedBody:
        case State::ChunkData: {
            if (pending_.isEmpty())
                return;
            // With 10 bytes remaining and 25 pending, 10 are taken and 15 stay for the next state.
            const qsizetype take = qsizetype(qMin<qint64>(remaining_, pending_.size()));
            if (!appendBody(pending_.left(take))) {
                malformed();
                return;
            }
            pending_.remove(0, take);
            remaining_ -= take;
            if (remaining_ == 0) {
                if (state_ == State::FixedBody)
                    done();
                else
                    state_ = State::ChunkDataEnd;
            }
            break;
        }
        case State::ChunkSize:
            if (!takeLine(&line, maxChunkSizeLineBytes)) {
                if (pending_.size() > maxChunkSizeLineBytes)
                    fail(Failure::Malformed);
                return;
            }
            if (!parseChunkSize(line))
                malformed();
            break;
        case State::ChunkDataEnd:
            // Only a line end may follow the chunk's data. A single byte may be the first half of
            // "\r\n", so it waits for the second.
            if (!takeLine(&line, 2)) {
                if (pending_.size() >= 2)
                    fail(Failure::Malformed);
                return;
            }
            if (!line.isEmpty()) {
                fail(Failure::Malformed);
                return;
            }
            state_ = State::ChunkSize;
            break;
        case State::BodyUntilClose:
            // The state stays the same here, since only finish() can tell that this body is whole.
            if (!appendBody(pending_))
                malformed();
            pending_.clear();
            return;
        case State::End:
            return;
        }
    }
}
