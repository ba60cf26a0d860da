#include "services/webstatus/webstatusresponses.h"

namespace webstatus {

namespace {

QByteArray plainTextResponse(const char* statusLine, const QByteArray& extraHeaders, const QByteArray& body)
{
    return QByteArray(statusLine) + "\r\n" + extraHeaders + "Content-Type: text/plain\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

QByteArray buildOkResponse(const QString& body, const char* contentType, bool allowCors)
{
    const QByteArray bytes = body.toUtf8();
    QByteArray response = QByteArrayLiteral("HTTP/1.1 200 OK\r\nContent-Type: ") + contentType
        + "\r\nContent-Length: " + QByteArray::number(bytes.size()) + "\r\n";
    if (allowCors)
        response += "Access-Control-Allow-Origin: *\r\n";
    response += "Connection: close\r\n\r\n";
    return response + bytes;
}

QByteArray buildUnauthorizedResponse()
{
    return plainTextResponse("HTTP/1.1 401 Unauthorized",
                             "WWW-Authenticate: Basic realm=\"Kestrova WebStatus\"\r\n", "Unauthorized");
}

QByteArray buildForbiddenResponse()
{
    return plainTextResponse("HTTP/1.1 403 Forbidden", {}, "Forbidden");
}

QByteArray buildNotFoundResponse()
{
    return plainTextResponse("HTTP/1.1 404 Not Found", {}, "Not Found");
}

QByteArray buildHeadTooLargeResponse()
{
    return plainTextResponse("HTTP/1.1 431 Request Header Fields Too Large", {}, "Request Header Fields Too Large");
}

} // namespace webstatus
