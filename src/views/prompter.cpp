/*
 * Routes each box, text prompt, file picker and tray message to the one prompter in use. The short
 * forms in `prompts` fill a request struct and pass it to prompter(), which returns the installed
 * replacement or else the built-in widget prompter. Because the choice is made at each call,
 * setPrompter takes effect from the next request on. The two non-waiting calls have default bodies
 * here, so a prompter overrides them only if it wants something other than a real box.
 */
#include "views/prompter.h"

#include "views/widgetprompter.h"

namespace {
// Null means that the widget prompter is used.
Prompter* installedPrompter = nullptr;

// The shared path of the boxes with standard buttons only. It adds no custom buttons, so the
// answer's standard button is all that is returned.
QMessageBox::StandardButton simpleBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                      const QString& text, QMessageBox::StandardButtons buttons,
                                      QMessageBox::StandardButton defaultButton)
{
    MessageBoxRequest request;
    request.icon = icon;
    request.title = title;
    request.text = text;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    return prompter().showMessageBox(parent, request).button;
}

// The shared path of the file pickers; the kind tells the prompter which sort of dialog is wanted.
QString fileDialog(QWidget* parent, FileDialogRequest::Kind kind, const QString& caption, const QString& directory,
                   const QString& filter)
{
    FileDialogRequest request;
    request.kind = kind;
    request.caption = caption;
    request.directory = directory;
    request.filter = filter;
    return prompter().getFileName(parent, request);
}
} // namespace

Prompter::~Prompter() = default;

QMessageBox* Prompter::openMessageBox(QWidget* parent, const MessageBoxRequest& request)
{
    return showNonModalBox(parent, request);
}

// Returns at once, so `answered` runs later, after the caller's locals are gone: it must own what
// it captures or be sure that it still exists.
QMessageBox* Prompter::askLater(QWidget* parent, const MessageBoxRequest& request,
                                std::function<void(const MessageBoxAnswer&)> answered)
{
    QMessageBox* box = showNonModalBox(parent, request);
    // The box is also the connection's context, so destroying it drops the callback. The callback
    // is moved into the lambda and lives as long as the connection.
    QObject::connect(box, &QMessageBox::finished, box, [box, answered = std::move(answered)] {
        MessageBoxAnswer answer;
        // A box closed without a clicked button leaves the answer at NoButton, and `answered` is
        // still called.
        if (QAbstractButton* clicked = box->clickedButton())
            answer.button = box->standardButton(clicked);
        answered(answer);
    });
    return box;
}

// The widget prompter is built on the first call, even when a replacement is installed, and lasts
// until the program ends. Fetch the reference for each use: one kept across setPrompter still
// points to the earlier prompter.
Prompter& prompter()
{
    static WidgetPrompter widgetPrompter;
    return installedPrompter ? *installedPrompter : widgetPrompter;
}

// The replacement must outlive its installation; call this with nullptr before destroying it.
void setPrompter(Prompter* replacement)
{
    installedPrompter = replacement;
}

namespace prompts {

QMessageBox::StandardButton information(QWidget* parent, const QString& title, const QString& text)
{
    return simpleBox(parent, QMessageBox::Information, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}

QMessageBox::StandardButton warning(QWidget* parent, const QString& title, const QString& text)
{
    return simpleBox(parent, QMessageBox::Warning, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}

QMessageBox::StandardButton critical(QWidget* parent, const QString& title, const QString& text)
{
    return simpleBox(parent, QMessageBox::Critical, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}

QMessageBox::StandardButton question(QWidget* parent, const QString& title, const QString& text,
                                     QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    return simpleBox(parent, QMessageBox::Question, title, text, buttons, defaultButton);
}

void about(QWidget* parent, const QString& title, const QString& text)
{
    // With `about` set, the request leaves icon and buttons at their defaults, and the answer is
    // dropped as there is nothing to choose.
    MessageBoxRequest request;
    request.about = true;
    request.title = title;
    request.text = text;
    prompter().showMessageBox(parent, request);
}

// An empty optional and an optional holding an empty string are different results, so callers
// should test for a value before looking at the text.
std::optional<QString> getText(QWidget* parent, const QString& title, const QString& label,
                               QLineEdit::EchoMode echoMode, const QString& text)
{
    TextInputRequest request;
    request.title = title;
    request.label = label;
    request.text = text;
    request.echoMode = echoMode;
    return prompter().getText(parent, request);
}

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filter)
{
    return fileDialog(parent, FileDialogRequest::OpenFile, caption, directory, filter);
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filter)
{
    return fileDialog(parent, FileDialogRequest::SaveFile, caption, directory, filter);
}

QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& directory)
{
    return fileDialog(parent, FileDialogRequest::ExistingDirectory, caption, directory, QString());
}

QString getOpenProgramName(QWidget* parent, const QString& caption, const QString& directory)
{
    return fileDialog(parent, FileDialogRequest::OpenProgram, caption, directory, QString());
}

void trayMessage(QSystemTrayIcon* tray, const QString& title, const QString& text, QSystemTrayIcon::MessageIcon icon,
                 int msecs)
{
    // The fields are filled by position. Title and text are both strings, so swapping them in the
    // struct would still compile but exchange them on screen.
    prompter().showTrayMessage(tray, TrayMessage{title, text, icon, msecs});
}

} // namespace prompts
