#include "services/common/blockinghttpget.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

BlockingGetReply blockingHttpGet(const QNetworkRequest& request, int timeoutMs)
{
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec();

    BlockingGetReply result;
    result.finished = reply->isFinished();
    result.code = reply->error();
    result.failed = result.code != QNetworkReply::NoError;
    if (result.failed)
        result.errorString = reply->errorString();
    else if (result.finished)
        result.body = reply->readAll();
    QObject::disconnect(reply, nullptr, &loop, nullptr);
    reply->deleteLater();
    return result;
}

bool isHttpUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}
