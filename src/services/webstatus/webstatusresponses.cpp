/*
 * Builds the status server's HTTP answers as raw bytes. The error answers pass through
 * plainTextResponse, which puts head and text into one array; the head of a 200 answer is made
 * apart from its body, so the caller passes the body's size. Both kinds announce that the
 * connection closes.
 */
#include "services/webstatus/webstatusresponses.h"

#include <charconv>
#include <cstring>
#include <initializer_list>

namespace webstatus {

namespace {

// The pieces back to back, in one allocation.
QByteArray joined(std::initializer_list<QByteArrayView> pieces)
{
    // The sizes are summed first so that the copies below fill the uninitialized array exactly.
    qsizetype size = 0;
    for (QByteArrayView piece : pieces)
        size += piece.size();
    QByteArray result(size, Qt::Uninitialized);
    char* out = result.data();
    for (QByteArrayView piece : pieces) {
        std::memcpy(out, piece.data(), size_t(piece.size()));
        out += piece.size();
    }
    return result;
}

// A decimal number's digits, kept in the caller's buffer.
QByteArrayView decimal(qsizetype value, char (&buffer)[24])
{
    // A 64-bit value takes at most 20 characters with its sign, so the buffer suffices and the
    // error code needs no check. No terminating zero is written; the view's length marks the end.
    const std::to_chars_result end = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QByteArrayView(buffer, end.ptr - buffer);
}

QByteArray plainTextResponse(const char* statusLine, const char* extraHeaders, const char* body)
{
    // extraHeaders is empty or ends in CR LF, because Content-Type follows it directly. "Not
    // Found" gives a Content-Length of 9.
    const QByteArrayView text(body);
    char length[24];
    return joined({statusLine, "\r\n", extraHeaders, "Content-Type: text/plain\r\nContent-Length: ",
                   decimal(text.size(), length), "\r\nConnection: close\r\n\r\n", text});
}

} // namespace

QByteArray buildOkResponseHead(qsizetype bodyBytes, const char* contentType, bool allowCors)
{
    char length[24];
    return joined({"HTTP/1.1 200 OK\r\nContent-Type: ", contentType, "\r\nContent-Length: ", decimal(bodyBytes, length),
                   "\r\n", allowCors ? "Access-Control-Allow-Origin: *\r\n" : "", "Connection: close\r\n\r\n"});
}

// The fixed answers are built once and shared: a socket takes them without a copy.
QByteArray buildUnauthorizedResponse()
{
    static const QByteArray response = plainTextResponse(
        "HTTP/1.1 401 Unauthorized", "WWW-Authenticate: Basic realm=\"Kestrova WebStatus\"\r\n", "Unauthorized");
    return response;
}

QByteArray buildForbiddenResponse()
{
    static const QByteArray response = plainTextResponse("HTTP/1.1 403 Forbidden", "", "Forbidden");
    return response;
}

QByteArray buildNotFoundResponse()
{
    static const QByteArray response = plainTextResponse("HTTP/1.1 404 Not Found", "", "Not Found");
    return response;
}

QByteArray buildHeadTooLargeResponse()
{
    static const QByteArray response = plainTextResponse("HTTP/1.1 431 Request Header Fields Too Large", "", "Request Header Fields Too Large");
    return response;
}

} // namespace webstatus
