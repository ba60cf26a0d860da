#pragma once

#include <QObject>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

// Runs one kind of background job (disk scan, surface scan, benchmark, self-test,
// storage scan, update check, ...): a worker without parent on a QThread of its own.
//
// - start() moves the worker to a new thread (parent: the owner), runs the given
//   functor on the job thread when the thread starts (the worker is its context, so
//   the functor works on copies of its inputs and the worker only), and lets thread
//   and worker delete themselves once the thread has finished.
// - The worker reports only through its own signals, which the caller connects
//   before start(); the default connection type queues them to the owner's thread.
// - A second start while a thread of this job exists is refused.
// - The cancel flag is shared: the worker (through the start functor) keeps it alive,
//   so it outlives the owner. Only the owner writes it; workers only read it.
// - finish() and shutdown() wait a bounded time and never destroy a running thread:
//   a thread that is still running afterwards is detached from the owner and deletes
//   itself when it ends.
class JobRunner {
public:
    using CancelFlag = std::shared_ptr<std::atomic_bool>;

    // owner: the parent of the job threads (the main window); waitMs: how long
    // finish() and shutdown() wait for the thread.
    JobRunner(QObject* owner, int waitMs);
    ~JobRunner();
    JobRunner(const JobRunner&) = delete;
    JobRunner& operator=(const JobRunner&) = delete;

    // A thread of this job exists (it has not been finished or shut down yet).
    bool isActive() const { return !m_thread.isNull(); }
    QThread* thread() const { return m_thread.data(); }
    QObject* worker() const { return m_worker.data(); }
    template <class Worker>
    Worker* workerAs() const { return qobject_cast<Worker*>(m_worker.data()); }

    const CancelFlag& cancelFlag() const { return m_cancel; }
    bool cancelRequested() const { return m_cancel->load(); }
    void requestCancel() { m_cancel->store(true); }

    // Starts `run(worker, cancelFlag)` on a new thread. Refused (false; the worker is
    // deleted) while a thread of this job exists. Clears the cancel flag first.
    template <class Worker, class Run>
    bool start(Worker* worker, Run run)
    {
        const CancelFlag cancel = m_cancel;
        return startThread(worker, [worker, cancel, run = std::move(run)]() mutable { run(worker, cancel.get()); });
    }

    // The job's finishing step: quits the thread, waits up to waitMs and forgets
    // thread and worker (they delete themselves when the thread ends).
    void finish();
    // Shutdown: sets the cancel flag, then finish().
    void shutdown();

    int waitMs() const { return m_waitMs; }

private:
    bool startThread(QObject* worker, std::function<void()> run);

    QObject* m_owner;
    int m_waitMs;
    CancelFlag m_cancel = std::make_shared<std::atomic_bool>(false);
    QPointer<QThread> m_thread;
    QPointer<QObject> m_worker;
};
