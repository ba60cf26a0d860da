#pragma once

#include <QString>

// The drive's current device self-test state as read from its self-test log.
struct SelfTestStatus {
    bool inProgress = false;
    bool completed = false; // a finished test, passed or not
    bool passed = false;
    qint32 percentComplete = 0; // 0..100
    QString text;               // the state as a user text, or the read's error text
};
