#include "views/widgetprompter.h"

#include "platform/security/privatefiles.h"
#include "views/programfiledialog.h"

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>

std::unique_ptr<QMessageBox> buildMessageBox(QWidget* parent, const MessageBoxRequest& request,
                                             QList<QAbstractButton*>* customButtons)
{
    auto box = std::make_unique<QMessageBox>(request.icon, request.title, request.text, request.buttons, parent);
    // Texts carry what peers, disks and files say (an endpoint's error page, a model
    // name): shown as the characters they are, never as markup or links. Only the
    // about box is our own markup (what it quotes is escaped).
    box->setTextFormat(request.about ? Qt::RichText : Qt::PlainText);
    for (const MessageBoxButton& button : request.customButtons) {
        QAbstractButton* added = box->addButton(button.text, button.role);
        if (customButtons)
            customButtons->append(added);
    }
    if (request.defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(request.defaultButton);
    if (request.stayOnTop)
        box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    return box;
}

QMessageBox* showNonModalBox(QWidget* parent, const MessageBoxRequest& request)
{
    QMessageBox* box = buildMessageBox(parent, request).release();
    box->setWindowModality(Qt::NonModal);
    // QMessageBox sets its window flags again when its modality changes.
    if (request.stayOnTop)
        box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    QObject::connect(box, &QMessageBox::finished, box, &QObject::deleteLater);
    if (request.place)
        request.place(*box);
    box->show();
    return box;
}

std::unique_ptr<QInputDialog> buildTextInputDialog(QWidget* parent, const TextInputRequest& request)
{
    // What QInputDialog::getText sets up.
    auto dialog = std::make_unique<QInputDialog>(parent);
    dialog->setWindowTitle(request.title);
    dialog->setLabelText(request.label);
    dialog->setTextValue(request.text);
    dialog->setTextEchoMode(request.echoMode);
    // A long prompt wraps (a label's wrapping width stays near 80 characters) instead
    // of stretching the dialog wider than the window it belongs to.
    if (auto* label = dialog->findChild<QLabel*>()) {
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
    }
    return dialog;
}

MessageBoxAnswer WidgetPrompter::showMessageBox(QWidget* parent, const MessageBoxRequest& request)
{
    if (request.about) {
        QMessageBox::about(parent, request.title, request.text);
        return {QMessageBox::Ok, -1};
    }
    QList<QAbstractButton*> custom;
    const std::unique_ptr<QMessageBox> box = buildMessageBox(parent, request, &custom);
    box->exec();
    MessageBoxAnswer answer;
    QAbstractButton* clicked = box->clickedButton();
    answer.customIndex = int(custom.indexOf(clicked));
    if (answer.customIndex < 0 && clicked)
        answer.button = box->standardButton(clicked);
    return answer;
}

std::optional<QString> WidgetPrompter::getText(QWidget* parent, const TextInputRequest& request)
{
    const std::unique_ptr<QInputDialog> dialog = buildTextInputDialog(parent, request);
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->textValue();
}

QString fileDialogStartPath(const QString& proposed, const QString& documentsFolder)
{
    if (proposed.isEmpty())
        return documentsFolder;
    if (QDir::isAbsolutePath(proposed) || documentsFolder.isEmpty())
        return proposed;
    return QDir(documentsFolder).filePath(proposed);
}

namespace {

// Qt's file dialogs keep the folders the user visited in Qt's own settings file
// (QtProject.conf beside the program's settings), written with the umask's mode.
// Private before a dialog opens, it stays so: Qt's writer keeps an existing file's
// mode. Checked again afterwards, in case the file appeared anyway.
class PrivateFileDialogHistory {
public:
    PrivateFileDialogHistory() { restrict(); }
    ~PrivateFileDialogHistory() { restrict(); }
    PrivateFileDialogHistory(const PrivateFileDialogHistory&) = delete;
    PrivateFileDialogHistory& operator=(const PrivateFileDialogHistory&) = delete;

private:
    static void restrict()
    {
        platform::preparePrivateFile(QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName());
    }
};

} // namespace

QString WidgetPrompter::getFileName(QWidget* parent, const FileDialogRequest& request)
{
    const PrivateFileDialogHistory history;
    const QString start =
        fileDialogStartPath(request.directory, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    switch (request.kind) {
    case FileDialogRequest::OpenFile:
        return QFileDialog::getOpenFileName(parent, request.caption, start, request.filter);
    case FileDialogRequest::SaveFile:
        return QFileDialog::getSaveFileName(parent, request.caption, start, request.filter);
    case FileDialogRequest::ExistingDirectory:
        return QFileDialog::getExistingDirectory(parent, request.caption, start);
    case FileDialogRequest::OpenProgram: {
        ProgramFileDialog dialog(parent, request.caption, start);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    }
    }
    return QString();
}

void WidgetPrompter::showTrayMessage(QSystemTrayIcon* tray, const TrayMessage& message)
{
    if (tray)
        tray->showMessage(message.title, message.text, message.icon, message.msecs);
}
