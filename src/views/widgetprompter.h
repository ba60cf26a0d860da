#pragma once

#include "views/prompter.h"

#include <memory>

class QInputDialog;

// The box and the input dialog the widget prompter shows for a request, not yet run
// (the screens program renders them too).
std::unique_ptr<QMessageBox> buildMessageBox(QWidget* parent, const MessageBoxRequest& request,
                                             QList<QAbstractButton*>* customButtons = nullptr);
// The box of a request shown without waiting: non-modal, deleted when closed.
QMessageBox* showNonModalBox(QWidget* parent, const MessageBoxRequest& request);
std::unique_ptr<QInputDialog> buildTextInputDialog(QWidget* parent, const TextInputRequest& request);

// Where a file dialog opens: a proposal without a folder (a bare file name, or
// nothing) is placed in the given folder, the user's documents, rather than in the
// process's working directory; a proposal with a folder stays as it is.
QString fileDialogStartPath(const QString& proposed, const QString& documentsFolder);

// The real boxes and dialogs of Qt Widgets.
class WidgetPrompter : public Prompter {
public:
    MessageBoxAnswer showMessageBox(QWidget* parent, const MessageBoxRequest& request) override;
    std::optional<QString> getText(QWidget* parent, const TextInputRequest& request) override;
    QString getFileName(QWidget* parent, const FileDialogRequest& request) override;
    void showTrayMessage(QSystemTrayIcon* tray, const TrayMessage& message) override;
};
