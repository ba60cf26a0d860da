#include "mainwindow/alertboxes.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QWindow>
#include <utility>

namespace {
// The main window's translation context for the texts built here.
class KestrovaText {
    Q_DECLARE_TR_FUNCTIONS(Kestrova)
};
} // namespace

QString alertBoxText(const QString& message, int records)
{
    if (records <= 1)
        return message;
    return message + QStringLiteral("\n\n")
        + KestrovaText::tr("%1 alerts since this box opened; the Message Log lists each of them.").arg(records);
}

int alertBoxSeverity(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Critical:
        return 2;
    case QMessageBox::Warning:
        return 1;
    default:
        return 0;
    }
}

void AlertBoxes::show(QWidget* parent, const QString& key, const MessageBoxRequest& request)
{
    present(parent, key, request, true);
}

void AlertBoxes::showWarning(QWidget* parent, const QString& key, const QString& title, const QString& text)
{
    MessageBoxRequest request;
    request.icon = QMessageBox::Warning;
    request.title = title;
    request.text = text;
    present(parent, key, request, false);
}

QList<QMessageBox*> AlertBoxes::openBoxes() const
{
    QList<QMessageBox*> open;
    for (const OpenBox& entry : m_boxes) {
        if (entry.box && entry.box->isVisible())
            open << entry.box;
    }
    return open;
}

void AlertBoxes::hold()
{
    m_held = true;
}

void AlertBoxes::release()
{
    m_held = false;
    const QList<HeldBox> held = std::exchange(m_heldBoxes, {});
    for (const HeldBox& box : held)
        present(box.parent, box.key, box.request, box.countRecords);
}

void AlertBoxes::present(QWidget* parent, const QString& key, const MessageBoxRequest& request, bool countRecords)
{
    if (m_held) {
        m_heldBoxes.append({parent, key, request, countRecords});
        return;
    }
    // A box closed a moment ago is hidden until its deletion: it counts as closed.
    m_boxes.removeIf([](const auto& entry) { return !entry.value().box || !entry.value().box->isVisible(); });
    if (const auto open = m_boxes.find(key); open != m_boxes.end()) {
        fold(*open, request, countRecords);
        return;
    }
    if (m_boxes.isEmpty())
        m_cascade.reset();
    OpenBox entry;
    entry.shown = request;
    entry.slot = freeSlot();
    MessageBoxRequest placed = request;
    placed.place = [this, parent = QPointer<QWidget>(parent), slot = entry.slot](QMessageBox& box) {
        place(box, parent, slot);
    };
    entry.box = prompter().openMessageBox(parent, placed);
    if (entry.box)
        m_boxes.insert(key, entry);
}

void AlertBoxes::fold(OpenBox& open, const MessageBoxRequest& request, bool countRecords)
{
    ++open.records;
    if (!countRecords || alertBoxSeverity(request.icon) >= alertBoxSeverity(open.shown.icon))
        open.shown = request;
    QMessageBox* box = open.box;
    box->setIcon(open.shown.icon);
    box->setWindowTitle(open.shown.title);
    box->setText(countRecords ? alertBoxText(open.shown.text, open.records) : open.shown.text);
    // A longer text may have grown the box past the edge of the screen.
    box->move(insideArea(box->pos(), box->frameGeometry().size(), alertBoxArea(box->parentWidget())));
}

int AlertBoxes::freeSlot() const
{
    QList<int> taken;
    for (const OpenBox& entry : m_boxes)
        taken << entry.slot;
    int slot = 0;
    while (taken.contains(slot))
        ++slot;
    return slot;
}

void AlertBoxes::place(QMessageBox& box, QWidget* parent, int slot)
{
    // Laid out once without showing it on the screen: a message box takes its final
    // size only when shown.
    box.setAttribute(Qt::WA_DontShowOnScreen, true);
    box.show();
    box.hide();
    box.setAttribute(Qt::WA_DontShowOnScreen, false);
    const QMargins margins = alertBoxFrameMargins(box, parent);
    const QSize frame = box.size().grownBy(margins);
    const QRect area = alertBoxArea(parent);
    if (!m_cascade) {
        const QRect anchor = parent && parent->isVisible() ? parent->frameGeometry() : area;
        m_cascade = alertCascade(anchor, area, frame, alertCascadeStep(box, margins));
    }
    const QPoint position = alertCascadePosition(*m_cascade, slot, area, frame);
    box.move(position); // also keeps the dialog from centring itself when shown
    // The position is the frame's: the desktop frames the box around it, not beside it.
    if (QWindow* window = box.windowHandle())
        window->setFramePosition(position);
}
