#pragma once

#include <QStatusBar>
#include <QTimer>

namespace testsupport {

// How long the status bar keeps its current message, in ms: the interval of the
// timer it runs for that message; 0 when the message stays until replaced.
inline int statusMessageTimeout(const QStatusBar* bar)
{
    for (const QTimer* timer : bar->findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) {
        if (timer->isActive())
            return timer->interval();
    }
    return 0;
}

} // namespace testsupport
