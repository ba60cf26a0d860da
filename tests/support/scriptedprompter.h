#pragma once

#include "views/prompter.h"

#include <QQueue>
#include <QStringList>
#include <optional>

// A prompter for tests: answers from queues filled by the test and records every
// request. Installed for its lifetime. Unanswered requests behave like a user who
// closes the box: a message box gives its default button (NoButton when it has none),
// a text prompt and a file dialog are cancelled. Boxes that do not wait are real
// non-modal boxes (recorded too), left open for the test to look at or answer.
class ScriptedPrompter : public Prompter {
public:
    ScriptedPrompter() { setPrompter(this); }
    ~ScriptedPrompter() override { setPrompter(nullptr); }
    ScriptedPrompter(const ScriptedPrompter&) = delete;
    ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;

    // Answers, used in order.
    void answerButton(QMessageBox::StandardButton button) { boxAnswers.enqueue({button, -1}); }
    void answerCustomButton(int index) { boxAnswers.enqueue({QMessageBox::NoButton, index}); }
    void answerText(const QString& text) { textAnswers.enqueue(text); }
    void cancelText() { textAnswers.enqueue(std::nullopt); }
    void answerFile(const QString& path) { fileAnswers.enqueue(path); }

    // What was asked, in order.
    QList<MessageBoxRequest> boxes;
    QList<TextInputRequest> textPrompts;
    QList<FileDialogRequest> fileDialogs;
    QList<TrayMessage> trayMessages;
    QList<MessageBoxRequest> openedBoxes; // openMessageBox
    QList<MessageBoxRequest> questions;   // askLater

    QStringList boxTexts() const
    {
        QStringList texts;
        for (const MessageBoxRequest& box : boxes)
            texts << box.text;
        return texts;
    }

    MessageBoxAnswer showMessageBox(QWidget*, const MessageBoxRequest& request) override
    {
        boxes.append(request);
        if (!boxAnswers.isEmpty())
            return boxAnswers.dequeue();
        if (request.about || request.buttons == QMessageBox::Ok)
            return {QMessageBox::Ok, -1};
        return {request.defaultButton, -1};
    }

    std::optional<QString> getText(QWidget*, const TextInputRequest& request) override
    {
        textPrompts.append(request);
        return textAnswers.isEmpty() ? std::nullopt : textAnswers.dequeue();
    }

    QString getFileName(QWidget*, const FileDialogRequest& request) override
    {
        fileDialogs.append(request);
        return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
    }

    void showTrayMessage(QSystemTrayIcon*, const TrayMessage& message) override { trayMessages.append(message); }

    QMessageBox* openMessageBox(QWidget* parent, const MessageBoxRequest& request) override
    {
        openedBoxes.append(request);
        return Prompter::openMessageBox(parent, request);
    }

    QMessageBox* askLater(QWidget* parent, const MessageBoxRequest& request,
                          std::function<void(const MessageBoxAnswer&)> answered) override
    {
        questions.append(request);
        return Prompter::askLater(parent, request, std::move(answered));
    }

private:
    QQueue<MessageBoxAnswer> boxAnswers;
    QQueue<std::optional<QString>> textAnswers;
    QQueue<QString> fileAnswers;
};
