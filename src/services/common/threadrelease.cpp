#include "services/common/threadrelease.h"

#include <QThread>

void quitAndReleaseThread(QThread* thread, int waitMs)
{
    if (!thread)
        return;
    thread->quit();
    if (thread->wait(waitMs))
        return;
    thread->setParent(nullptr);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
}
