#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

// What one blocking GET ended with.
struct BlockingGetReply {
    bool finished = false;     // the reply finished within the wait
    bool failed = false;       // the reply reported a network or HTTP error
    QNetworkReply::NetworkError code = QNetworkReply::NoError;
    QString errorString;       // the reply's own error text (it may quote the URL)
    QByteArray body;           // the whole body of a finished reply without error
    bool ok() const { return finished && !failed; }
    // No answer in time: the wait ran out, or the request's transfer time-out aborted it.
    bool timedOut() const
    {
        return !finished || code == QNetworkReply::OperationCanceledError || code == QNetworkReply::TimeoutError;
    }
};

// One GET with a network manager of its own, waiting in a local event loop until the
// reply finishes or a single-shot timer of timeoutMs fires. The manager ends with the
// call, abandoning an unfinished request. Other events of the thread keep running
// while it waits.
BlockingGetReply blockingHttpGet(const QNetworkRequest& request, int timeoutMs);

// A valid http or https URL: the only kind the blocking clients request, so that a
// URL from an imported host list cannot read local files or resources.
bool isHttpUrl(const QUrl& url);
