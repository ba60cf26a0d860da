#include "services/common/jobrunner.h"
#include "support/testregistry.h"

#include <QSemaphore>
#include <QSignalSpy>

namespace {

// A job that counts blocks until it reaches its goal or sees its cancel flag, or
// (gate set) blocks until the test opens the gate, ignoring cancellation like a read
// hanging on a failing disk.
class CountingWorker : public QObject {
    Q_OBJECT
public:
    QSemaphore* gate = nullptr;
    QSemaphore* entered = nullptr;

    void run(int goal, const std::atomic_bool* cancel)
    {
        runThread = QThread::currentThread();
        if (entered)
            entered->release();
        if (gate)
            gate->acquire();
        int done = 0;
        while (done < goal && !(cancel && cancel->load())) {
            ++done;
            QThread::usleep(200);
        }
        Q_EMIT finished(done, cancel && cancel->load());
    }

    QThread* runThread = nullptr;

Q_SIGNALS:
    void finished(int blocks, bool cancelled);
};

} // namespace

class JobRunnerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void runsOnItsOwnThreadAndCleansUp()
    {
        QObject owner;
        JobRunner job(&owner, 3000);
        auto* worker = new CountingWorker;
        QPointer<CountingWorker> watch(worker);
        QSignalSpy done(worker, &CountingWorker::finished);
        int resultThreadIsGui = -1;
        QObject::connect(worker, &CountingWorker::finished, &owner, [&](int, bool) {
            resultThreadIsGui = QThread::currentThread() == owner.thread();
            job.finish();
        });
        QVERIFY(job.start(worker, [](CountingWorker* w, const std::atomic_bool* cancel) { w->run(5, cancel); }));
        QVERIFY(job.isActive());
        QPointer<QThread> thread(job.thread());
        QCOMPARE(thread->parent(), &owner);
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(done.at(0).at(0).toInt(), 5);
        QCOMPARE(done.at(0).at(1).toBool(), false);
        QCOMPARE(resultThreadIsGui, 1); // results arrive queued on the owner's thread
        QVERIFY(!job.isActive());
        QTRY_VERIFY(watch.isNull());  // worker and thread delete themselves
        QTRY_VERIFY(thread.isNull());
    }

    void secondStartIsRefusedWhileRunning()
    {
        QObject owner;
        JobRunner job(&owner, 3000);
        QSemaphore gate, entered;
        auto* first = new CountingWorker;
        first->gate = &gate;
        first->entered = &entered;
        QVERIFY(job.start(first, [](CountingWorker* w, const std::atomic_bool* cancel) { w->run(1, cancel); }));
        QVERIFY(entered.tryAcquire(1, 5000));

        auto* second = new CountingWorker;
        QPointer<CountingWorker> secondWatch(second);
        bool secondRan = false;
        QVERIFY(!job.start(second, [&](CountingWorker*, const std::atomic_bool*) { secondRan = true; }));
        QVERIFY(secondWatch.isNull()); // the refused worker is not leaked
        QCOMPARE(job.worker(), first);

        gate.release();
        job.finish();
        QVERIFY(!secondRan);
        // Once finished, the job can run again.
        auto* third = new CountingWorker;
        QSignalSpy done(third, &CountingWorker::finished);
        QVERIFY(job.start(third, [](CountingWorker* w, const std::atomic_bool* cancel) { w->run(2, cancel); }));
        QTRY_COMPARE(done.size(), 1);
        job.finish();
    }

    void cancelIsSeenAndClearedOnTheNextStart()
    {
        QObject owner;
        JobRunner job(&owner, 5000);
        auto* worker = new CountingWorker;
        QSignalSpy done(worker, &CountingWorker::finished);
        QVERIFY(job.start(worker, [](CountingWorker* w, const std::atomic_bool* cancel) { w->run(1 << 30, cancel); }));
        job.requestCancel();
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(done.at(0).at(1).toBool(), true);
        QVERIFY(done.at(0).at(0).toInt() < (1 << 30));
        job.finish();

        auto* next = new CountingWorker;
        QSignalSpy nextDone(next, &CountingWorker::finished);
        QVERIFY(job.start(next, [](CountingWorker* w, const std::atomic_bool* cancel) { w->run(3, cancel); }));
        QTRY_COMPARE(nextDone.size(), 1);
        QCOMPARE(nextDone.at(0).at(0).toInt(), 3); // a start clears the flag
        job.finish();
    }

    // A job that honours its flag ends within the owner's shutdown.
    void shutdownCancelsAndWaits()
    {
        auto owner = std::make_unique<QObject>();
        auto job = std::make_unique<JobRunner>(owner.get(), 5000);
        auto* worker = new CountingWorker;
        QSemaphore entered;
        worker->entered = &entered;
        QPointer<QThread> thread;
        QVERIFY(job->start(worker, [](CountingWorker* w, const std::atomic_bool* cancel) { w->run(1 << 30, cancel); }));
        thread = job->thread();
        QVERIFY(entered.tryAcquire(1, 5000));
        const JobRunner::CancelFlag flag = job->cancelFlag();
        job.reset();
        QVERIFY(flag->load());
        QVERIFY(thread->isFinished());
        owner.reset();
        QVERIFY(thread.isNull());
    }

    // A job stuck past the bound is left to finish on its own: destroying the owner
    // does not destroy the running thread, and the cancel flag outlives the owner.
    void stuckJobOutlivesItsOwner()
    {
        QSemaphore gate, entered;
        auto owner = std::make_unique<QObject>();
        auto job = std::make_unique<JobRunner>(owner.get(), 50);
        auto* worker = new CountingWorker;
        worker->gate = &gate;
        worker->entered = &entered;
        QPointer<CountingWorker> watch(worker);
        bool sawCancel = false;
        QObject::connect(worker, &CountingWorker::finished, [&](int, bool cancelled) { sawCancel = cancelled; });
        QVERIFY(job->start(worker, [](CountingWorker* w, const std::atomic_bool* cancel) { w->run(1 << 30, cancel); }));
        QPointer<QThread> thread(job->thread());
        QVERIFY(entered.tryAcquire(1, 5000));
        std::weak_ptr<std::atomic_bool> flag = job->cancelFlag();

        job.reset();   // waits 50 ms, then detaches the thread
        owner.reset(); // would abort if the running thread were still its child
        QVERIFY(!thread.isNull());
        QVERIFY(thread->isRunning());
        QVERIFY(!flag.expired());
        QVERIFY(flag.lock()->load());

        gate.release();
        QTRY_VERIFY(thread.isNull());
        QVERIFY(watch.isNull());
        QVERIFY(sawCancel);
        QVERIFY(flag.expired());
    }
};

KESTROVA_TEST_CLASS(JobRunnerTest)
#include "test_jobrunner.moc"
