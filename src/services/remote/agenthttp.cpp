/*
 * Sends one blocking GET to a remote agent and returns either the body or an error text with the
 * key masked. A call passes the observer, the check for a running request and the URL scheme check
 * before anything is sent. The count behind the running check is kept per thread, while the
 * observer is shared by all threads.
 */
#include "services/remote/agenthttp.h"

#include "services/common/redactedurl.h"
#include "services/http/httpexchange.h"
#include "services/remote/remoteagenthosts.h"
#include "services/remote/remoteagenttexts.h"

#include <QUrlQuery>

namespace {

thread_local int runningRequests = 0;

AgentGetObserver& getObserver()
{
    static AgentGetObserver observer;
    return observer;
}

// Holds the count up for exactly its own lifetime, so every way out of agentHttpGet lowers it
// again. A copy would lower it twice, hence the deleted copy operations.
struct RunningRequest {
    RunningRequest() { ++runningRequests; }
    ~RunningRequest() { --runningRequests; }
    RunningRequest(const RunningRequest&) = delete;
    RunningRequest& operator=(const RunningRequest&) = delete;
};

// Network error texts quote the requested URL: its query values (the key) masked,
// and the key itself wherever else it appears.
QString withoutKey(const QString& text, const QString& key)
{
    QString shown = redactUrlQueryValues(text);
    // Replacing an empty string would insert the mask between all characters.
    if (key.isEmpty())
        return shown;
    const QString mask = QStringLiteral("***");
    shown.replace(key, mask);
    // A key "a b" can also appear in a URL as "a%20b", which the plain replacement misses.
    shown.replace(QString::fromLatin1(QUrl::toPercentEncoding(key)), mask);
    return shown;
}

} // namespace

QUrl agentEndpointUrl(const QString& baseUrl, const QString& endpointPath)
{
    return QUrl(normalizeAgentUrl(baseUrl) + endpointPath, QUrl::TolerantMode);
}

QNetworkRequest buildAgentRequest(const QUrl& url, const QString& key)
{
    QUrl target = url;
    QNetworkRequest request;
    if (!key.isEmpty()) {
        // Starting from the existing query keeps what the path brought along: "?level=3" becomes
        // "?level=3&key=..." instead of being overwritten.
        QUrlQuery query(target);
        query.addQueryItem(QStringLiteral("key"), key);
        target.setQuery(query);
        request.setRawHeader("Authorization", "Basic " + (QStringLiteral("kestrova:") + key).toUtf8().toBase64());
    }
    request.setUrl(target);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Kestrova-RemoteMonitor/1.0"));
    return request;
}

void setAgentGetObserver(AgentGetObserver observer)
{
    getObserver() = std::move(observer);
}

bool isAgentRequestRunning()
{
    return runningRequests > 0;
}

bool agentHttpGet(const QString& baseUrl, const QString& endpointPath, const QString& key, QByteArray* body,
                  QString* error, int timeoutMs)
{
    // Runs before the checks, so the observer also sees calls that are then refused.
    if (getObserver())
        getObserver()(endpointPath, timeoutMs);
    if (isAgentRequestRunning()) {
        if (error)
            *error = RemoteAgentClient::tr("Another remote agent request is still running.");
        return false;
    }
    const QUrl url = agentEndpointUrl(baseUrl, endpointPath);
    // A host list may come from an imported file: never let it read local files or resources.
    if (!isHttpUrl(url)) {
        if (error)
            *error = RemoteAgentClient::tr("Only http and https agent URLs are supported.");
        return false;
    }
    // Created only after the checks, so a refused nested call leaves the outer request's count
    // alone.
    const RunningRequest running;
    const QNetworkRequest built = buildAgentRequest(url, key);
    HttpRequest request;
    request.url = built.url();
    // The exchange takes its own request type, so the URL and headers are copied over from the Qt
    // request.
    for (const QByteArray& name : built.rawHeaderList())
        request.headers.append({name, built.rawHeader(name)});
    request.timeoutMs = timeoutMs;
    request.maxBodyBytes = maxAgentAnswerBytes;
    const HttpResult reply = runHttpRequest(request);
    if (reply.ok()) {
        if (body)
            *body = reply.body;
        return true;
    }
    if (error) {
        HttpResult shown = reply; // the exchange's own text may quote the URL, key and all
        shown.errorString = withoutKey(reply.errorString, key);
        *error = httpFailureText(shown, RemoteAgentClient::tr("Request timed out."),
                                 RemoteAgentClient::tr("Response from remote host too large."));
    }
    return false;
}
