#pragma once

#include <QByteArray>
#include <QString>

// The complete responses of the status server, as the UTF-8 bytes written to the socket.
namespace webstatus {

// 200 with the route's content type; "Access-Control-Allow-Origin: *" only with allowCors.
QByteArray buildOkResponse(const QString& body, const char* contentType, bool allowCors);
QByteArray buildUnauthorizedResponse();
QByteArray buildForbiddenResponse();
QByteArray buildNotFoundResponse();
// Answer to a request head that grows past the server's size limit.
QByteArray buildHeadTooLargeResponse();

} // namespace webstatus
