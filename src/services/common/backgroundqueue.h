#pragma once

#include "services/common/backgroundcall.h"

#include <QList>
#include <QObject>
#include <functional>
#include <utility>

// Blocking calls run side by side, each on a thread of its own as runInBackground
// does, but at most maxAtOnce at a time: the others wait their turn in the order they
// were added. Each call's `done` runs on the main thread as that call ends. Results
// of calls still running when the queue is destroyed are dropped.
class BackgroundQueue : public QObject {
public:
    BackgroundQueue(int maxAtOnce, QObject* parent) : QObject(parent), maxAtOnce_(maxAtOnce) {}

    template <class Work, class Done>
    void add(Work work, Done done)
    {
        waiting_.append([this, work = std::move(work), done = std::move(done)]() mutable {
            runInBackground(this, std::move(work), [this, done = std::move(done)](auto result) mutable {
                --running_;
                startWaiting();
                done(std::move(result));
            });
        });
        startWaiting();
    }

    int running() const { return running_; }

private:
    void startWaiting()
    {
        while (running_ < maxAtOnce_ && !waiting_.isEmpty()) {
            ++running_;
            waiting_.takeFirst()();
        }
    }

    int maxAtOnce_;
    int running_ = 0;
    QList<std::function<void()>> waiting_;
};
