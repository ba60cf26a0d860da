#pragma once

#include "services/common/backgroundcall.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QString>
#include <QWidget>

// What a test action's call gives back: whether it worked, its failure text and, for
// some, a text (an agent's reply, the backup folder).
struct ActionOutcome {
    bool ok = false;
    QString error;
    QString text;
};

// A test action of the settings dialog that talks to a peer (SMTP, webhook, remote
// agent, NAS box, FTP): the call runs on a thread of its own, so the dialog keeps
// answering input however slow the peer is; meanwhile the action's button is
// disabled and the cursor shows that work goes on. `show` then reports the result
// on the dialog, when it is still open. `call` works on copies only.
template <class Call, class Show>
void runNetworkAction(QWidget* dialog, QAbstractButton* button, Call call, Show show)
{
    const QPointer<QWidget> open(dialog);
    const QPointer<QAbstractButton> busy(button);
    if (button)
        button->setEnabled(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    runInBackground(QCoreApplication::instance(), std::move(call),
                    [open, busy, show = std::move(show)](auto result) mutable {
                        QApplication::restoreOverrideCursor();
                        if (busy)
                            busy->setEnabled(true);
                        if (open)
                            show(std::move(result));
                    });
}
