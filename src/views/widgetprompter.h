#pragma once

#include "views/prompter.h"

// The real boxes and dialogs of Qt Widgets.
class WidgetPrompter : public Prompter {
public:
    MessageBoxAnswer showMessageBox(QWidget* parent, const MessageBoxRequest& request) override;
    std::optional<QString> getText(QWidget* parent, const TextInputRequest& request) override;
    QString getFileName(QWidget* parent, const FileDialogRequest& request) override;
    void showTrayMessage(QSystemTrayIcon* tray, const TrayMessage& message) override;
};
