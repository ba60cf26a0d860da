/*
 * Builds request URLs for the web-based NAS clients and sends them as GET requests with a time and
 * size limit. The timing lives in one global that is read anew for each request, so an override
 * works from the next request on and ends when its destructor puts the old values back.
 */
#include "services/nas/nashttp.h"

#include "services/common/redactedurl.h"
#include "services/http/httpexchange.h"
#include "services/nas/nastiming.h"

#include <QByteArrayList>

namespace {
NasClientTiming g_timing;
}

const NasClientTiming& nasClientTiming()
{
    return g_timing;
}

NasClientTimingOverride::NasClientTimingOverride(NasClientTiming timing)
    : previous_(g_timing)
{
    g_timing = timing;
}

NasClientTimingOverride::~NasClientTimingOverride()
{
    g_timing = previous_;
}

QUrl nasRequestUrl(const QUrl& base, const QString& relativePath, const NasQueryItems& items)
{
    QUrl url = base;
    QString path = url.path(QUrl::FullyDecoded);
    // A base path of "/admin" and "webapi/x" give "/admin/webapi/x"; an empty base path gives
    // "/webapi/x".
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + relativePath, QUrl::DecodedMode);
    // Encoded by hand: QUrlQuery would leave "+" and "%" of a password as they are.
    QByteArrayList pairs;
    for (const auto& [key, value] : items)
        pairs << QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    // The pairs are already encoded, so a password "a&b" arrives here as "a%26b" and cannot split
    // the query. StrictMode takes the text as it is instead of correcting it.
    url.setQuery(QString::fromLatin1(pairs.join('&')), QUrl::StrictMode);
    return url;
}

QUrl buildSynologyApiUrl(const QUrl& base, const QString& cgiName, const NasQueryItems& items)
{
    return nasRequestUrl(base, QStringLiteral("webapi/") + cgiName, items);
}

QByteArray nasHttpGet(const QUrl& url, QString* error)
{
    if (!isHttpUrl(url)) {
        if (error)
            *error = NasClient::tr("Only http and https NAS URLs are supported.");
        return {};
    }
    HttpRequest request;
    request.url = url;
    request.headers = {{"User-Agent", "Kestrova-NAS/1.0"}};
    request.timeoutMs = nasClientTiming().waitMs;
    request.maxBodyBytes = maxNasAnswerBytes;
    const HttpResult reply = runHttpRequest(request);
    // A successful answer with an empty body also returns an empty array, but leaves *error
    // untouched.
    if (reply.ok())
        return reply.body;
    // The login request carries the password in its query, so the text is redacted before it can
    // reach a message.
    if (error)
        *error = redactUrlQueryValues(
            httpFailureText(reply, NasClient::tr("HTTP timeout."), NasClient::tr("HTTP response too large.")));
    return {};
}
