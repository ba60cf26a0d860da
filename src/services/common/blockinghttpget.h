#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

// What one blocking GET ended with.
struct BlockingGetReply {
    bool started = true;       // the network manager gave a reply object
    bool finished = false;     // the reply finished within the wait
    bool tooLarge = false;     // the body outgrew the cap: the transfer was stopped
    bool failed = false;       // the reply reported a network or HTTP error
    QNetworkReply::NetworkError code = QNetworkReply::NoError;
    QString errorString;       // the reply's own error text (it may quote the URL)
    QByteArray body;           // the whole body of a finished reply without error
    bool ok() const { return finished && !failed; }
    // No answer in time: the wait ran out, or the request's transfer time-out aborted it.
    bool timedOut() const
    {
        return !tooLarge
            && (!finished || code == QNetworkReply::OperationCanceledError || code == QNetworkReply::TimeoutError);
    }
};

// One GET with a network manager of its own, waiting in a local event loop until the
// reply finishes or a single-shot timer of timeoutMs fires: a total deadline, however
// slowly the body trickles in. The manager ends with the call, abandoning an unfinished
// request. Other events of the thread keep running while it waits. A body larger than
// maxBodyBytes fails (tooLarge) as soon as it is seen to be larger; no more than that
// and one small read buffer is ever held, whatever the transfer encoding.
BlockingGetReply blockingHttpGet(const QNetworkRequest& request, int timeoutMs, qint64 maxBodyBytes);

// A valid http or https URL: the only kind the blocking clients request, so that a
// URL from an imported host list cannot read local files or resources.
bool isHttpUrl(const QUrl& url);
