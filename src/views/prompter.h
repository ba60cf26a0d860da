#pragma once

#include <QList>
#include <QLineEdit>
#include <QMessageBox>
#include <QString>
#include <QSystemTrayIcon>
#include <functional>
#include <optional>

class QWidget;

// Everything that would wait for the user (message boxes, text and password prompts,
// file pickers) and the tray balloons goes through one Prompter. The program uses the
// widget prompter; tests install a scripted one that answers and records each request,
// so no window, dialog or unattended start ever blocks on a box nobody sees.

struct MessageBoxButton {
    QString text;
    QMessageBox::ButtonRole role = QMessageBox::AcceptRole;
};

struct MessageBoxRequest {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // Buttons with their own texts, added in this order after the standard ones.
    QList<MessageBoxButton> customButtons;
    bool stayOnTop = false;
    // Boxes that do not wait: called with the box built, before it is shown, to
    // choose where it opens (alert boxes cascade).
    std::function<void(QMessageBox&)> place;
    bool about = false; // QMessageBox::about: rich text, the application icon, one OK
};

struct MessageBoxAnswer {
    QMessageBox::StandardButton button = QMessageBox::NoButton; // a standard button, or NoButton
    int customIndex = -1;                                       // index into customButtons, or -1
};

struct TextInputRequest {
    QString title;
    QString label;
    QString text; // initial text
    QLineEdit::EchoMode echoMode = QLineEdit::Normal;
};

struct FileDialogRequest {
    // OpenProgram: an existing file to run as a program (the filter is the dialog's own).
    enum Kind { OpenFile, SaveFile, ExistingDirectory, OpenProgram };
    Kind kind = OpenFile;
    QString caption;
    QString directory; // start folder or proposed file
    QString filter;
};

struct TrayMessage {
    QString title;
    QString text;
    QSystemTrayIcon::MessageIcon icon = QSystemTrayIcon::Information;
    int msecs = 10000;
};

class Prompter {
public:
    virtual ~Prompter();
    virtual MessageBoxAnswer showMessageBox(QWidget* parent, const MessageBoxRequest& request) = 0;
    // The typed text, or nothing when the dialog was cancelled.
    virtual std::optional<QString> getText(QWidget* parent, const TextInputRequest& request) = 0;
    // The chosen path, or an empty string when the dialog was cancelled.
    virtual QString getFileName(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual void showTrayMessage(QSystemTrayIcon* tray, const TrayMessage& message) = 0;

    // Boxes that do not wait: shown non-modal (no nested event loop), returned at once
    // and deleted when closed. openMessageBox leaves the box to the user;
    // askLater calls `answered` when the box is closed (not when it is destroyed
    // unanswered, e.g. with its parent).
    virtual QMessageBox* openMessageBox(QWidget* parent, const MessageBoxRequest& request);
    virtual QMessageBox* askLater(QWidget* parent, const MessageBoxRequest& request,
                                  std::function<void(const MessageBoxAnswer&)> answered);
};

// The prompter in use: the widget prompter unless a test installed another.
Prompter& prompter();
// Installs a prompter (not owned); nullptr restores the widget prompter.
void setPrompter(Prompter* replacement);

// Short forms of the common boxes.
namespace prompts {
QMessageBox::StandardButton information(QWidget* parent, const QString& title, const QString& text);
QMessageBox::StandardButton warning(QWidget* parent, const QString& title, const QString& text);
QMessageBox::StandardButton critical(QWidget* parent, const QString& title, const QString& text);
QMessageBox::StandardButton question(QWidget* parent, const QString& title, const QString& text,
                                     QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::StandardButton defaultButton = QMessageBox::No);
void about(QWidget* parent, const QString& title, const QString& text);
std::optional<QString> getText(QWidget* parent, const QString& title, const QString& label,
                               QLineEdit::EchoMode echoMode = QLineEdit::Normal, const QString& text = QString());
QString getOpenFileName(QWidget* parent, const QString& caption, const QString& directory = QString(),
                        const QString& filter = QString());
QString getSaveFileName(QWidget* parent, const QString& caption, const QString& directory = QString(),
                        const QString& filter = QString());
QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& directory = QString());
QString getOpenProgramName(QWidget* parent, const QString& caption, const QString& directory = QString());
void trayMessage(QSystemTrayIcon* tray, const QString& title, const QString& text,
                 QSystemTrayIcon::MessageIcon icon, int msecs);
} // namespace prompts
