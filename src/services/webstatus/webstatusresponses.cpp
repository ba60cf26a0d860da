#include "services/webstatus/webstatusresponses.h"

namespace webstatus {

namespace {

// The status line and fixed headers, so each answer is assembled in one allocation.
constexpr qsizetype kHeadRoom = 192;

QByteArray plainTextResponse(const char* statusLine, const char* extraHeaders, const char* body)
{
    const qsizetype bodySize = qsizetype(qstrlen(body));
    QByteArray response;
    response.reserve(kHeadRoom + qsizetype(qstrlen(extraHeaders)) + bodySize);
    response.append(statusLine).append("\r\n").append(extraHeaders);
    response.append("Content-Type: text/plain\r\nContent-Length: ").append(QByteArray::number(bodySize));
    return response.append("\r\nConnection: close\r\n\r\n").append(body, bodySize);
}

} // namespace

QByteArray buildOkResponse(const QString& body, const char* contentType, bool allowCors)
{
    const QByteArray bytes = body.toUtf8();
    QByteArray response;
    response.reserve(kHeadRoom + bytes.size());
    response.append("HTTP/1.1 200 OK\r\nContent-Type: ").append(contentType);
    response.append("\r\nContent-Length: ").append(QByteArray::number(bytes.size())).append("\r\n");
    if (allowCors)
        response.append("Access-Control-Allow-Origin: *\r\n");
    return response.append("Connection: close\r\n\r\n").append(bytes);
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
