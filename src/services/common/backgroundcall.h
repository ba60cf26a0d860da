#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <type_traits>
#include <utility>

// Runs one blocking call (an SMTP exchange, an HTTP request, a backup with its
// upload) on a thread of its own, so that the window's thread never waits for a
// peer, and hands its result to `done` on the application's main thread once the
// call has ended, unless `context` has been destroyed by then. `work` owns copies of
// everything it uses; `done` runs in the order the calls end. The thread ends with
// the call (every network call has a time limit of its own) and deletes itself.
template <class Work, class Done>
void runInBackground(QObject* context, Work work, Done done)
{
    using Result = std::invoke_result_t<Work&>;
    const QPointer<QObject> alive(context);
    QThread* thread = QThread::create([alive, work = std::move(work), done = std::move(done)]() mutable {
        Result result = work();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [alive, done = std::move(done), result = std::move(result)]() mutable {
                if (alive)
                    done(std::move(result));
            },
            Qt::QueuedConnection);
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}
