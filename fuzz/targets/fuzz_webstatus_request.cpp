// The bytes a client sends the status server: head end, request line, path,
// credentials, cross-site and Host rules. Byte 0 picks whether a password is set.
#include "services/webstatus/webstatusrequest.h"
#include "targets/fuzzinput.h"

#include <QUrl>
#include <QUrlQuery>

using namespace webstatus;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzzBytes(data, size);
    const QByteArray password = !input.isEmpty() && (input.at(0) & 1) ? QByteArray("pw") : QByteArray();
    const QByteArray request = input.mid(1);

    const qsizetype headEnd = requestHeadEnd(request);
    FUZZ_CHECK(headEnd == -1 || (headEnd >= 2 && headEnd <= request.size()));
    const RequestLine line = parseRequestLine(request);
    FUZZ_CHECK(!requestPath(line.target).contains('?'));
    // The key is read as QUrl and QUrlQuery read it, whatever shortcut is taken.
    const QUrl url = QUrl::fromEncoded(line.target.toByteArray(), QUrl::TolerantMode);
    FUZZ_CHECK(queryKeyValue(line.target) == QUrlQuery(url).queryItemValue(QStringLiteral("key")).toUtf8());
    FUZZ_CHECK(isAuthorized(request, QByteArray()));
    const bool authorized = isAuthorized(request, password);
    Q_UNUSED(authorized);

    // Two Origin headers are never taken for the server's own page.
    if (headerValues(request, "Origin").size() > 1)
        FUZZ_CHECK(isCrossSiteRequest(request));
    // Without a password only loopback names (or this machine's, here "own.example")
    // pass the Host rule: a rebound page's name never does.
    const auto ownName = [](const QString& name) { return name == QLatin1String("own.example"); };
    if (isHostAllowed(request, ownName)) {
        const QByteArrayList hosts = headerValues(request, "Host");
        FUZZ_CHECK(hosts.size() <= 1);
        if (!hosts.isEmpty()) {
            const QString name = hostHeaderName(hosts.first());
            FUZZ_CHECK(isLoopbackName(name) || name == QLatin1String("own.example"));
            FUZZ_CHECK(!name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('@')));
        }
    }
    return 0;
}
