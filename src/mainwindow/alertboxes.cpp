#include "mainwindow/alertboxes.h"

#include <QMessageBox>

void AlertBoxes::show(QWidget* parent, const QString& key, const MessageBoxRequest& request)
{
    m_boxes.removeIf([](const auto& entry) { return entry.value().isNull(); });
    // A box closed a moment ago is hidden until its deletion: it counts as closed.
    if (QMessageBox* open = m_boxes.value(key); open && open->isVisible()) {
        open->setIcon(request.icon);
        open->setWindowTitle(request.title);
        open->setText(request.text);
        return;
    }
    if (QMessageBox* box = prompter().openMessageBox(parent, request))
        m_boxes.insert(key, box);
}

void AlertBoxes::showWarning(QWidget* parent, const QString& key, const QString& title, const QString& text)
{
    MessageBoxRequest request;
    request.icon = QMessageBox::Warning;
    request.title = title;
    request.text = text;
    show(parent, key, request);
}

QList<QMessageBox*> AlertBoxes::openBoxes() const
{
    QList<QMessageBox*> open;
    for (const QPointer<QMessageBox>& box : m_boxes) {
        if (box && box->isVisible())
            open << box;
    }
    return open;
}
