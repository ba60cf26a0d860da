#pragma once

#include <QByteArray>

// The complete responses of the status server, as the UTF-8 bytes written to the socket.
namespace webstatus {

// A response as its head (status line, header lines, empty line) and its body; the
// two go out back to back in one write.
struct Response {
    QByteArray head;
    QByteArray body;
};

// The head of a 200 answer with the route's content type and the body's size in
// bytes; "Access-Control-Allow-Origin: *" only with allowCors.
QByteArray buildOkResponseHead(qsizetype bodyBytes, const char* contentType, bool allowCors);
QByteArray buildUnauthorizedResponse();
QByteArray buildForbiddenResponse();
QByteArray buildNotFoundResponse();
// Answer to a request head that grows past the server's size limit.
QByteArray buildHeadTooLargeResponse();

} // namespace webstatus
