// The disk list's context menu, the wipefs script and the secure erase, on
// simulated drives with every box answered by the prompter.
#include "windowfixture.h"

#include "app/shell/language.h"
#include "mainwindow/diskmenu/diskactionrules.h"
#include "views/widgetprompter.h"

#include <QInputDialog>
#include <QLabel>

using namespace windowtest;

// Answers for boxes and text prompts are queued in the prompter before an action is called,
// because the action asks its questions before it returns and nothing could answer them later.
// KestrovaTestAccess sets the window's state directly (administrator flag, disk list), and
// driveState() tells what reached a simulated drive. Actions take a position in the disk list,
// while driveState() takes the drive number, and the two differ in some tests.
class WindowDiskMenuTest : public WindowTestBase {
    Q_OBJECT
private Q_SLOTS:
    // Each entry of the context menu acts on the right-clicked disk; the threshold
    // dialog leaves the selection alone, a dismissed menu selects the disk.
    void contextMenuActsOnTheClickedDisk()
    {
        auto window = makeWindow();
        window->show();
        KestrovaTestAccess access(*window);
        // Without administrator rights the secure erase below stops at its first box, so choosing
        // it here reaches no drive.
        access.adminElevated() = false;
        access.showDisks({disk(0, QStringLiteral("First"), QStringLiteral("S0")), disk(3, QStringLiteral("Second"), QStringLiteral("S3"))});
        access.diskList()->setCurrentRow(0);
        // Taken once the window is shown and the rows are laid out. The point lies in the second
        // row while the first is the current one, so clicked disk and selected disk can be told
        // apart.
        const QPoint secondRow = access.diskList()->visualItemRect(access.diskList()->item(1)).center();

        // Opens the menu on the second row and picks the entry with the given text; an empty text
        // dismisses the menu with Escape. It returns after the menu, and any dialog the entry
        // opens, has closed, so callers can check the result at once.
        const auto chooseFromMenu = [&](const QString& text) {
            QStringList entries; // a submenu as "title > its entries"
            // Queued before the menu opens, since the call below blocks until the menu has closed;
            // the zero timer then fires inside the menu's own event loop. The entries can be
            // captured by reference because they outlive that loop.
            QTimer::singleShot(0, [text, &entries] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                QVERIFY(menu);
                for (QAction* action : menu->actions()) {
                    // Separators are recorded too, as "|", so the comparison also covers how the
                    // entries are grouped.
                    QString entry = action->isSeparator() ? QStringLiteral("|") : action->text();
                    if (action->menu()) {
                        QStringList inner;
                        for (QAction* sub : action->menu()->actions())
                            inner << sub->text();
                        entry += QStringLiteral(" > ") + inner.join(QStringLiteral(", "));
                    }
                    entries << entry;
                    // Return triggers the active action, so the wanted entry has to be made active
                    // before the key is sent.
                    if (!text.isEmpty() && action->text() == text)
                        menu->setActiveAction(action);
                }
                QTest::keyClick(menu, text.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
            });
            QMetaObject::invokeMethod(window.get(), "onDiskListContextMenu", Q_ARG(QPoint, secondRow));
            // Compared once the menu has closed, so a wrong entry never leaves it open.
            QCOMPARE(entries, (QStringList{"Temperature thresholds for this disk...", "SMART raw value calibration...",
                                           "|", "Surface test (this disk) > Quick scan, Deep scan",
                                           "SMART self-test (this disk) > Short test, Extended test", "|",
                                           "Reinitialize disk structure...", "Secure erase / destroy data..."}));
        };

        // The threshold dialog opens for the second disk; the selection stays.
        QString dialogTitle;
        // The dialog blocks chooseFromMenu() until it is closed, so a repeating timer has to close
        // it from within. While just the menu is open the timer does nothing, because a popup menu
        // is not a modal QDialog.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialogTitle = dialog->windowTitle();
                dialog->reject();
            }
        });
        closer.start(20);
        chooseFromMenu(QStringLiteral("Temperature thresholds for this disk..."));
        closer.stop();
        // A title proves that a dialog really opened; without this check the unchanged row below
        // would also pass if nothing had happened.
        QVERIFY(!dialogTitle.isEmpty());
        QCOMPARE(access.diskList()->currentRow(), 0);

        chooseFromMenu(QString()); // dismissed
        QCOMPARE(access.diskList()->currentRow(), 1);

        // Back to the first row, so that the move to row 1 can come from this choice alone.
        access.diskList()->setCurrentRow(0);
        chooseFromMenu(QStringLiteral("Secure erase / destroy data..."));
        QCOMPARE(access.diskList()->currentRow(), 1);
        // The boxes were not cleared since the window was made, so a count of one also shows that
        // the earlier menu choices raised none.
        QCOMPARE(prompter->boxes.size(), 1); // the administrator box
        QCOMPARE(prompter->boxes.at(0).title, QStringLiteral("Secure erase"));

        // The script is asked for the right-clicked disk (its serial prompt is cancelled).
        access.adminElevated() = true;
        access.diskList()->setCurrentRow(0);
        chooseFromMenu(QStringLiteral("Reinitialize disk structure..."));
        // The right-clicked row is 1 but the disk's own index is 3, so the prompt has to say disk
        // 3 and /dev/sdd, not disk 1.
        QCOMPARE(prompter->textPrompts.size(), 1);
        QCOMPARE(prompter->textPrompts.at(0).label,
                 QStringLiteral("Type the disk serial number to confirm partition removal on disk 3 (/dev/sdd):\nS3"));
    }

    // A disk without SMART attributes has nothing to calibrate: a box says so.
    void calibrationWithoutAttributes()
    {
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        access.showDisks({disk(0, QStringLiteral("First"), QStringLiteral("S0"))});
        // Dropped so that the count below covers this call alone.
        prompter->boxes.clear();
        QMetaObject::invokeMethod(window.get(), "openSmartCalibrationDialog", Q_ARG(int, 0));
        QCOMPARE(prompter->boxes.size(), 1);
        QCOMPARE(prompter->boxes.at(0).title, QStringLiteral("SMART Calibration"));
        QCOMPARE(prompter->boxes.at(0).text, QStringLiteral("No SMART attributes are available for this disk."));
    }

    // The wipefs script reaches the clipboard only after the confirmation.
    void reinitializeScript()
    {
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        access.adminElevated() = true;
        // Three cases by position: a disk with a serial to type, one without a serial that gets a
        // yes/no question instead, and the system disk that is refused.
        access.disks() = {disk(0, QStringLiteral("First"), QStringLiteral("WD-1234")),
                          disk(1, QStringLiteral("Nameless"), QString()), disk(2, QStringLiteral("System"), QStringLiteral("S2"))};
        const QString script0 = QStringLiteral("# Kestrova \u2014 destroys all partitions on this disk\nlsblk '/dev/sda'\n"
                                               "sudo wipefs --all '/dev/sda'\n");
        // A known text on the clipboard makes "not written" visible: it stays "before" as long as
        // no script was copied.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));

        prompter->answerText(QStringLiteral("wd-9999"));
        access.reinitialize(0);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QVERIFY(prompter->boxes.isEmpty()); // a wrong serial stops silently

        // Blanks around the typed serial and its letter case do not count: "  wd-1234 " becomes
        // "wd-1234" and matches "WD-1234".
        prompter->answerText(QStringLiteral("  wd-1234 "));
        access.reinitialize(0);
        QCOMPARE(QGuiApplication::clipboard()->text(), script0);
        QCOMPARE(prompter->textPrompts.last().label,
                 QStringLiteral("Type the disk serial number to confirm partition removal on disk 0 (/dev/sda):\nWD-1234"));
        // The closing box repeats the script in full, so the user can read what now lies on the
        // clipboard.
        QVERIFY(prompter->boxes.last().text.endsWith(script0));

        // Reset, because the clipboard still holds the script of disk 0 and a declined question
        // could not be told from an accepted one.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        prompter->answerButton(QMessageBox::No);
        access.reinitialize(1);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        prompter->answerButton(QMessageBox::Yes);
        access.reinitialize(1);
        QVERIFY(QGuiApplication::clipboard()->text().endsWith(QStringLiteral("sudo wipefs --all '/dev/sdb'\n")));

        // The system disk is refused before any question: no answer is queued, and the critical
        // box is the only one to appear.
        prompter->boxes.clear();
        access.reinitialize(2);
        QCOMPARE(prompter->boxes.size(), 1);
        QCOMPARE(prompter->boxes.at(0).icon, QMessageBox::Critical);
        QCOMPARE(prompter->boxes.at(0).text, QStringLiteral("This disk holds the running system or a mounted volume. "
                                                             "Kestrova will not generate destructive scripts for it."));
    }

    // Each answer list ends where the erase is expected to stop, so a declined question has one
    // entry and a full run has four: the question, the serial and the password twice.
    void secureEraseConfirmations_data()
    {
        QTest::addColumn<int>("drive");
        QTest::addColumn<QStringList>("answers"); // "yes"/"no" for the question, then typed texts ("<cancel>")
        QTest::addColumn<bool>("erased");
        QTest::newRow("declined") << 0 << QStringList{"no"} << false;
        // The same matching as for the wipefs script: trimmed, and upper and lower case are equal.
        QTest::newRow("other case and blanks") << 0 << QStringList{"yes", "  wd-1234 ", "pw", "pw"} << true;
        QTest::newRow("wrong serial") << 0 << QStringList{"yes", "WD-1235"} << false;
        QTest::newRow("empty input") << 0 << QStringList{"yes", ""} << false;
        QTest::newRow("cancelled input") << 0 << QStringList{"yes", "<cancel>"} << false;
        // The serial is right here, so the differing second password alone has to stop the erase.
        QTest::newRow("passwords differ") << 0 << QStringList{"yes", "WD-1234", "pw", "px"} << false;
        // A disk without a serial is confirmed by its name, again in any letter case: "nameless"
        // matches "Nameless".
        QTest::newRow("no serial: its name") << 1 << QStringList{"yes", "nameless", "pw", "pw"} << true;
        QTest::newRow("no serial, wrong name") << 1 << QStringList{"yes", "other"} << false;
    }
    void secureEraseConfirmations()
    {
        QFETCH(int, drive);
        QFETCH(QStringList, answers);
        QFETCH(bool, erased);
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        access.adminElevated() = true;
        access.disks() = {disk(0, QStringLiteral("Erasable"), QStringLiteral("WD-1234")), disk(1, QStringLiteral("Nameless"), QString())};
        // The first answer presses a button and the later ones fill text prompts, so they go into
        // the prompter by position. A cancelled prompt needs its own call, because an empty text
        // is a different answer with a row of its own.
        for (int i = 0; i < answers.size(); ++i) {
            if (i == 0)
                prompter->answerButton(answers.at(0) == QLatin1String("yes") ? QMessageBox::Yes : QMessageBox::No);
            else if (answers.at(i) == QLatin1String("<cancel>"))
                prompter->cancelText();
            else
                prompter->answerText(answers.at(i));
        }
        access.secureErase(drive);
        // Counted at the simulated drive rather than read from a box, so a refused confirmation
        // that still sent the command would be noticed.
        QCOMPARE(driveState(drive).erasesDone, erased ? 1 : 0);
        QVERIFY(!driveState(drive).securityEnabled); // password-free afterwards, or never set
        // The question is the first box in every row, even the declined one, and it has to name
        // the right disk; a missing serial is shown as N/A.
        QCOMPARE(prompter->boxes.at(0).text.contains(drive == 0 ? QStringLiteral("Erasable\nSerial: WD-1234")
                                                                : QStringLiteral("Nameless\nSerial: N/A")),
                 true);
        if (erased) {
            QCOMPARE(prompter->boxes.last().text, QStringLiteral("Enhanced secure erase completed (or was accepted by the "
                                                                 "drive). Rescan disks before reuse."));
            // The timeout passed down differs per drive: 3600 + 720 = 4320 s for drive 0 and 7200
            // s for drive 1.
            QCOMPARE(driveState(drive).lastEraseUnitTimeoutSeconds, drive == 0 ? quint32(3600 + 720) : quint32(7200));
            QVERIFY(access.scanInProgress()); // the rescan
        }
        // The typed password must not turn up in the label of a later prompt, such as the one that
        // asks for it again.
        for (const TextInputRequest& prompt : prompter->textPrompts)
            QVERIFY(!prompt.label.contains(QStringLiteral("pw")));
    }

    // The system disk and a drive without security support: refused, the drive untouched.
    void secureEraseRefusals()
    {
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        access.adminElevated() = true;
        // Position and drive number differ here: secureErase(0) means drive 2 and secureErase(1)
        // means drive 3, which is why the state is read with 2 and 3.
        access.disks() = {disk(2, QStringLiteral("System"), QStringLiteral("S2")), disk(3, QStringLiteral("Plain"), QStringLiteral("P3"))};
        access.secureErase(0);
        QCOMPARE(prompter->boxes.size(), 1);
        QCOMPARE(prompter->boxes.at(0).text, QStringLiteral("Refusing to erase a disk that holds the running system or a mounted volume."));
        QVERIFY(!driveState(2).securityEnabled);

        prompter->boxes.clear();
        // All confirmations are answered correctly, so the failure below comes from the drive and
        // not from a stopped dialog.
        prompter->answerButton(QMessageBox::Yes);
        prompter->answerText(QStringLiteral("P3"));
        prompter->answerText(QStringLiteral("pw"));
        prompter->answerText(QStringLiteral("pw"));
        access.secureErase(1);
        QCOMPARE(prompter->boxes.last().title, QStringLiteral("Secure erase failed"));
        QCOMPARE(prompter->boxes.last().icon, QMessageBox::Critical);
        QCOMPARE(driveState(3).erasesDone, 0);
        // A failed erase starts no rescan, unlike a completed one.
        QVERIFY(!access.scanInProgress());
    }

    // The prompts of the destructive actions wrap their long texts: in either language
    // each dialog stays within the width the main window opens with.
    void destructivePromptsFitTheWindow_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << QStringLiteral("en");
        QTest::newRow("zh_CN") << QStringLiteral("zh_CN");
    }
    void destructivePromptsFitTheWindow()
    {
        QFETCH(QString, language);
        // Installed before the window and the requests are made, so that their texts are built in
        // the language under test.
        QVERIFY(installTranslator(qApp, language));
        auto window = makeWindow();
        const int windowWidth = window->width();
        // A long model name and serial without good places to break, as these are what widens a
        // dialog.
        const DiskInfo named = disk(0, QStringLiteral("WDC WD40EFRX-68N32N0"), QStringLiteral("WD-WCC7K4NLX9P2"));
        const DiskInfo serialless = disk(1, QStringLiteral("WDC WD40EFRX-68N32N0"), QString());
        const QList<TextInputRequest> prompts = {secureErasePasswordPrompt(false), secureErasePasswordPrompt(true),
                                                 secureEraseConfirmationPrompt(named),
                                                 secureEraseConfirmationPrompt(serialless), reinitializeSerialPrompt(named)};
        for (const TextInputRequest& prompt : prompts) {
            // Owned by the loop body, so each dialog is gone before the next one is measured.
            const std::unique_ptr<QInputDialog> dialog = buildTextInputDialog(window.get(), prompt);
            dialog->show(); // laid out at its own size
            // The label is filled in last, so a percent sign in it cannot be taken for a
            // placeholder of the message.
            QVERIFY2(dialog->width() <= windowWidth, qPrintable(QStringLiteral("%1 px > %2 px: %3")
                                                                   .arg(dialog->width()).arg(windowWidth).arg(prompt.label)));
            // Wrapped, not cut: the label shows all of its text.
            auto* label = dialog->findChild<QLabel*>();
            QVERIFY(label && label->wordWrap());
            // heightForWidth() gives the height the wrapped text needs at the label's actual
            // width; a smaller label would hide its last lines.
            QVERIFY(label->height() >= label->heightForWidth(label->width()));
        }
        const QList<MessageBoxRequest> boxes = {secureEraseQuestionBox(named), reinitializeQuestionBox(named),
                                                reinitializeScriptCopiedBox(reinitializeDiskScript(named))};
        for (const MessageBoxRequest& request : boxes) {
            const std::unique_ptr<QMessageBox> box = buildMessageBox(window.get(), request);
            box->show();
            QVERIFY2(box->width() <= windowWidth, qPrintable(QStringLiteral("%1 px: %2").arg(box->width()).arg(request.text)));
        }
    }
};

KESTROVA_TEST_CLASS(WindowDiskMenuTest)
#include "test_windowdiskmenu.moc"
