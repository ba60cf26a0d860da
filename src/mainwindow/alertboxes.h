#pragma once

#include "views/prompter.h"

#include <QHash>
#include <QPointer>

class QMessageBox;

// The boxes a monitoring cycle shows: non-modal, nothing waits for them, and at most
// one open box per key (a disk and alert type). A record that repeats while its box is
// still open updates that box instead of adding another.
class AlertBoxes {
public:
    void show(QWidget* parent, const QString& key, const MessageBoxRequest& request);
    // A warning box with an OK button (a failed scan or power action).
    void showWarning(QWidget* parent, const QString& key, const QString& title, const QString& text);
    // The boxes not yet closed.
    QList<QMessageBox*> openBoxes() const;

private:
    QHash<QString, QPointer<QMessageBox>> m_boxes;
};
