#include "services/common/blockinghttpget.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace {
// What the network layer may read ahead of the body collected here.
constexpr qint64 readAheadBytes = 64 * 1024;
} // namespace

BlockingGetReply blockingHttpGet(const QNetworkRequest& request, int timeoutMs, qint64 maxBodyBytes)
{
    BlockingGetReply result;
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(request);
    if (!reply) {
        result.started = false;
        result.failed = true;
        return result;
    }
    reply->setReadBufferSize(readAheadBytes);
    QObject receiver; // ends the connections below with the call
    const auto stopTooLarge = [&result, reply] {
        result.tooLarge = true;
        reply->abort();
    };
    const auto collect = [&result, reply, maxBodyBytes, stopTooLarge] {
        if (result.tooLarge)
            return;
        result.body += reply->read(maxBodyBytes + 1 - result.body.size());
        if (result.body.size() > maxBodyBytes)
            stopTooLarge();
    };
    QObject::connect(reply, &QNetworkReply::readyRead, &receiver, collect);
    QObject::connect(reply, &QNetworkReply::downloadProgress, &receiver,
                     [&result, maxBodyBytes, stopTooLarge](qint64, qint64 total) {
                         if (total > maxBodyBytes && !result.tooLarge)   // announced by Content-Length
                             stopTooLarge();
                     });
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec();
    if (reply->isFinished() && reply->error() == QNetworkReply::NoError)
        collect();   // what is still buffered

    result.finished = reply->isFinished();
    result.code = reply->error();
    result.failed = result.tooLarge || result.code != QNetworkReply::NoError;
    if (result.failed && !result.tooLarge)
        result.errorString = reply->errorString();
    if (result.failed || !result.finished)
        result.body.clear();
    QObject::disconnect(reply, nullptr, &loop, nullptr);
    reply->deleteLater();
    return result;
}

bool isHttpUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}
