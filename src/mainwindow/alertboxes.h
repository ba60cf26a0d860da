#pragma once

#include "mainwindow/alertboxplacement.h"
#include "views/prompter.h"

#include <QHash>
#include <QPointer>
#include <optional>

class QMessageBox;

// The boxes a monitoring cycle shows: non-modal, nothing waits for them, and at most
// one open box per key (a disk and alert type). A record that repeats while its box
// is still open is folded into that box: the box shows the most severe record since
// it opened (the latest of equal severity), never a milder one, and how many records
// it stands for. New boxes open in a cascade that leaves the open ones in sight.
class AlertBoxes {
public:
    void show(QWidget* parent, const QString& key, const MessageBoxRequest& request);
    // A warning box with an OK button (a failed scan or power action); a repeat
    // replaces its text.
    void showWarning(QWidget* parent, const QString& key, const QString& title, const QString& text);
    // The boxes not yet closed.
    QList<QMessageBox*> openBoxes() const;

    // While held, the boxes asked for are not built: they open, in the order asked
    // for, on release (the window holds them until its first frame is on the screen).
    void hold();
    void release();

private:
    struct OpenBox {
        QPointer<QMessageBox> box;
        MessageBoxRequest shown; // the record the box shows
        int records = 1;
        int slot = 0;
    };

    void present(QWidget* parent, const QString& key, const MessageBoxRequest& request, bool countRecords);
    void fold(OpenBox& open, const MessageBoxRequest& request, bool countRecords);
    int freeSlot() const;
    void place(QMessageBox& box, QWidget* parent, int slot);

    struct HeldBox {
        QPointer<QWidget> parent;
        QString key;
        MessageBoxRequest request;
        bool countRecords = true;
    };

    QHash<QString, OpenBox> m_boxes;
    bool m_held = false;
    QList<HeldBox> m_heldBoxes;
    // The cascade of the boxes open now; a new one starts when all are closed.
    std::optional<AlertCascade> m_cascade;
};

// The text of a box that stands for `records` alert records: the record's message,
// and below it how many records the box stands for when that is more than one.
QString alertBoxText(const QString& message, int records);

// Orders box icons by severity: Critical above Warning above the others.
int alertBoxSeverity(QMessageBox::Icon icon);
