#include "services/common/jobrunner.h"

#include "services/common/threadrelease.h"

JobRunner::JobRunner(QObject* owner, int waitMs)
    : m_owner(owner)
    , m_waitMs(waitMs)
{
}

JobRunner::~JobRunner()
{
    shutdown();
}

bool JobRunner::startThread(QObject* worker, std::function<void()> run)
{
    if (isActive()) {
        delete worker;
        return false;
    }
    m_cancel->store(false);
    auto* thread = new QThread(m_owner);
    worker->moveToThread(thread);
    // The worker is the context: the functor runs on the job thread, after the
    // thread has started and before its event loop does.
    QObject::connect(thread, &QThread::started, worker, std::move(run));
    QObject::connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_thread = thread;
    m_worker = worker;
    thread->start(QThread::InheritPriority);
    return true;
}

void JobRunner::finish()
{
    QThread* thread = m_thread.data();
    m_thread.clear();
    m_worker.clear();
    if (!thread)
        return;
    // A thread still working (a read hanging on a failing disk) is never destroyed
    // while it runs.
    quitAndReleaseThread(thread, m_waitMs);
}

void JobRunner::shutdown()
{
    requestCancel();
    finish();
}
