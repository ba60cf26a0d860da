#include "views/widgetprompter.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QPushButton>

MessageBoxAnswer WidgetPrompter::showMessageBox(QWidget* parent, const MessageBoxRequest& request)
{
    if (request.about) {
        QMessageBox::about(parent, request.title, request.text);
        return {QMessageBox::Ok, -1};
    }
    QMessageBox box(request.icon, request.title, request.text, request.buttons, parent);
    QList<QAbstractButton*> custom;
    for (const MessageBoxButton& button : request.customButtons)
        custom.append(box.addButton(button.text, button.role));
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    if (request.stayOnTop)
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.exec();
    MessageBoxAnswer answer;
    QAbstractButton* clicked = box.clickedButton();
    answer.customIndex = int(custom.indexOf(clicked));
    if (answer.customIndex < 0 && clicked)
        answer.button = box.standardButton(clicked);
    return answer;
}

std::optional<QString> WidgetPrompter::getText(QWidget* parent, const TextInputRequest& request)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent, request.title, request.label, request.echoMode, request.text, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString WidgetPrompter::getFileName(QWidget* parent, const FileDialogRequest& request)
{
    switch (request.kind) {
    case FileDialogRequest::OpenFile:
        return QFileDialog::getOpenFileName(parent, request.caption, request.directory, request.filter);
    case FileDialogRequest::SaveFile:
        return QFileDialog::getSaveFileName(parent, request.caption, request.directory, request.filter);
    case FileDialogRequest::ExistingDirectory:
        return QFileDialog::getExistingDirectory(parent, request.caption, request.directory);
    }
    return QString();
}

void WidgetPrompter::showTrayMessage(QSystemTrayIcon* tray, const TrayMessage& message)
{
    if (tray)
        tray->showMessage(message.title, message.text, message.icon, message.msecs);
}
