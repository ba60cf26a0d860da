#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <functional>

// The address of one agent endpoint: the base URL (normalised) followed by the path,
// parsed tolerantly. The path may carry its own query ("/agent/v1/acoustic?level=3").
QUrl agentEndpointUrl(const QString& baseUrl, const QString& endpointPath);

// The GET request for an agent URL. With a key: the query item "key" appended and
// "Authorization: Basic" of "kestrova:<key>"; always the agent client's User-Agent.
QNetworkRequest buildAgentRequest(const QUrl& url, const QString& key);

// Sees the endpoint path and the time-out of every agent GET before it is sent, so
// that tests can check what each client call asks for. None by default.
using AgentGetObserver = std::function<void(const QString& endpointPath, int timeoutMs)>;
void setAgentGetObserver(AgentGetObserver observer);

// True while an agent request of this thread waits in its local event loop.
bool isAgentRequestRunning();

// The largest answer read from an agent: its status document is a few kilobytes.
constexpr qint64 maxAgentAnswerBytes = 8 * 1024 * 1024;

// One blocking GET of an agent endpoint, waiting at most timeoutMs in a local event
// loop whatever the agent sends (services/http/httpexchange.h). Only http and https
// URLs are requested. HTTP error statuses fail too, and so does a body over
// maxAgentAnswerBytes. Error texts never contain the key. A call made while another one waits on the same
// thread (from an event its loop delivered) fails at once instead of nesting.
bool agentHttpGet(const QString& baseUrl, const QString& endpointPath, const QString& key, QByteArray* body,
                  QString* error, int timeoutMs);
