#include "support/filemodes.h"
#include "support/scriptedprompter.h"
#include "support/tempsettingsstore.h"
#include "support/testregistry.h"
#include "views/plaintext.h"
#include "views/programfiledialog.h"
#include "views/widgetprompter.h"

#include <QAbstractProxyModel>
#include <QComboBox>
#include <QFileSystemModel>
#include <QSettings>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

// The prompter seam: the short forms hand the right request to the installed prompter
// and give back its answer; removing the scripted prompter restores the widget one.
class PrompterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shortFormsCarryTheRequest()
    {
        ScriptedPrompter scripted;
        scripted.answerButton(QMessageBox::Yes);
        QCOMPARE(prompts::question(nullptr, QStringLiteral("Title"), QStringLiteral("Sure?")), QMessageBox::Yes);
        // No answer queued: the box's default (No) as if it were closed.
        QCOMPARE(prompts::question(nullptr, QStringLiteral("Title"), QStringLiteral("Again?")), QMessageBox::No);
        QCOMPARE(prompts::warning(nullptr, QStringLiteral("W"), QStringLiteral("Careful")), QMessageBox::Ok);
        QCOMPARE(scripted.boxes.size(), 3);
        QCOMPARE(scripted.boxes.at(0).icon, QMessageBox::Question);
        QCOMPARE(scripted.boxes.at(0).buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(scripted.boxes.at(2).icon, QMessageBox::Warning);
        QCOMPARE(scripted.boxTexts(), QStringList({"Sure?", "Again?", "Careful"}));
    }

    void textAndFilePromptsCancelUnlessAnswered()
    {
        ScriptedPrompter scripted;
        scripted.answerText(QStringLiteral("secret"));
        QCOMPARE(prompts::getText(nullptr, "Password Required", "Enter:", QLineEdit::Password),
                 std::optional<QString>(QStringLiteral("secret")));
        QCOMPARE(prompts::getText(nullptr, "Password Required", "Enter:", QLineEdit::Password), std::nullopt);
        QCOMPARE(scripted.textPrompts.at(0).echoMode, QLineEdit::Password);
        scripted.answerFile(QStringLiteral("/tmp/x.txt"));
        QCOMPARE(prompts::getSaveFileName(nullptr, "Save", "x.txt", "Text (*.txt)"), QStringLiteral("/tmp/x.txt"));
        QVERIFY(prompts::getExistingDirectory(nullptr, "Folder").isEmpty());
        QCOMPARE(scripted.fileDialogs.at(0).kind, FileDialogRequest::SaveFile);
        QCOMPARE(scripted.fileDialogs.at(1).kind, FileDialogRequest::ExistingDirectory);
    }

    // A save dialog offered a bare file name opens in the documents folder, not in
    // whatever folder the process was started from.
    void fileDialogsStartInTheDocumentsFolder_data()
    {
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("documents");
        QTest::addColumn<QString>("start");
        QTest::newRow("bare name") << "Kestrova_20250302_141500.png" << "/home/ann/Documents"
                                   << "/home/ann/Documents/Kestrova_20250302_141500.png";
        QTest::newRow("no proposal") << "" << "/home/ann/Documents" << "/home/ann/Documents";
        QTest::newRow("a folder of its own") << "/srv/logs/kestrova-message-log.txt" << "/home/ann/Documents"
                                             << "/srv/logs/kestrova-message-log.txt";
        QTest::newRow("no documents folder") << "report.md" << "" << "report.md";
    }
    void fileDialogsStartInTheDocumentsFolder()
    {
        QFETCH(QString, proposed);
        QFETCH(QString, documents);
        QTEST(fileDialogStartPath(proposed, documents), "start");
    }

    // Qt's file dialogs write the folders the user visited into Qt's own settings file
    // (QtProject.conf): after a dialog it is private like the program's files, whether
    // it was missing or left open to others before.
    void fileDialogHistoryStaysPrivate_data()
    {
        QTest::addColumn<bool>("existed");
        QTest::newRow("missing") << false;
        QTest::newRow("open to others") << true;
    }
    void fileDialogHistoryStaysPrivate()
    {
        QFETCH(bool, existed);
        testsupport::TempStore store; // the user's settings folder, with Qt's file in it
        const testsupport::ScopedUmask open(0);
        const QString history = store.dir.filePath(QStringLiteral("QtProject.conf"));
        QCOMPARE(QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName(), history);
        if (existed) {
            QFile earlier(history);
            QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("[FileDialog]\nviewMode=List\n") > 0);
            earlier.close();
            QCOMPARE(testsupport::fileMode(history), 0666);
        }
        QTimer closer; // answers the dialog as soon as it is up
        connect(&closer, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        closer.start(20);
        WidgetPrompter widgets;
        FileDialogRequest request;
        request.kind = FileDialogRequest::SaveFile;
        request.caption = QStringLiteral("Export");
        request.directory = store.dir.filePath(QStringLiteral("report.md"));
        QVERIFY(widgets.getFileName(nullptr, request).isEmpty());
        QSettings written(history, QSettings::IniFormat);
        QVERIFY(written.contains(QStringLiteral("FileDialog/lastVisited"))); // Qt wrote its history here
        QCOMPARE(testsupport::fileMode(history), 0600);
    }

    void customButtonsAnswerByIndex()
    {
        ScriptedPrompter scripted;
        scripted.answerCustomButton(1);
        MessageBoxRequest request;
        request.buttons = QMessageBox::NoButton;
        request.customButtons = {{"Download", QMessageBox::AcceptRole}, {"Skip This Version", QMessageBox::DestructiveRole}};
        const MessageBoxAnswer answer = prompter().showMessageBox(nullptr, request);
        QCOMPARE(answer.customIndex, 1);
        QCOMPARE(answer.button, QMessageBox::NoButton);
    }

    void scriptedPrompterUninstallsItself()
    {
        Prompter* widgetPrompter = &prompter();
        {
            ScriptedPrompter scripted;
            QCOMPARE(&prompter(), static_cast<Prompter*>(&scripted));
        }
        QCOMPARE(&prompter(), widgetPrompter);
    }

    // A Linux program has no file extension: the program picker lists it by its
    // execute right, with the folders to go through, and hides files that cannot be
    // run; "All files" shows every file.
    void programPickerListsExecutablesWithoutExtension()
    {
        QTemporaryDir dir;
        const auto create = [&dir](const QString& name, QFileDevice::Permissions permissions) {
            QFile file(dir.filePath(name));
            return file.open(QIODevice::WriteOnly) && file.setPermissions(permissions);
        };
        const QFileDevice::Permissions readWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        QVERIFY(create(QStringLiteral("notify-admin"), readWrite | QFileDevice::ExeOwner));
        QVERIFY(create(QStringLiteral("notes.txt"), readWrite));
        QVERIFY(create(QStringLiteral("README"), readWrite));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("bin")));

        ProgramFileDialog dialog(nullptr, QStringLiteral("Select External Program"), dir.path());
        QCOMPARE(dialog.nameFilters(), QStringList({ProgramFileDialog::programsFilter(), ProgramFileDialog::allFilesFilter()}));
        // The choices the user sees, "Programs" first; the patterns stay out of sight.
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        QVERIFY(types);
        QCOMPARE(types->count(), 2);
        QCOMPARE(types->itemText(0), QStringLiteral("Programs"));
        QCOMPARE(types->itemText(1), QStringLiteral("All files"));
        QCOMPARE(types->currentIndex(), 0);
        QAbstractProxyModel* shown = dialog.proxyModel();
        QVERIFY(shown);
        auto* files = qobject_cast<QFileSystemModel*>(shown->sourceModel());
        QVERIFY(files);
        const auto listed = [&] {
            const QModelIndex folder = shown->mapFromSource(files->index(dir.path()));
            QStringList names;
            for (int row = 0; row < shown->rowCount(folder); ++row)
                names << shown->index(row, 0, folder).data().toString();
            names.sort();
            return names;
        };
        QTRY_COMPARE(listed(), (QStringList{"bin", "notify-admin"}));
        types->setCurrentIndex(1);
        QTRY_COMPARE(listed(), (QStringList{"README", "bin", "notes.txt", "notify-admin"}));
        types->setCurrentIndex(0);
        QTRY_COMPARE(listed(), (QStringList{"bin", "notify-admin"}));
    }

    // The short form asks for a program, not for a file of a pattern.
    void programPromptCarriesItsKind()
    {
        ScriptedPrompter scripted;
        scripted.answerFile(QStringLiteral("/usr/local/bin/notify-admin"));
        QCOMPARE(prompts::getOpenProgramName(nullptr, "Select External Program", "/usr/local/bin"),
                 QStringLiteral("/usr/local/bin/notify-admin"));
        QCOMPARE(scripted.fileDialogs.at(0).kind, FileDialogRequest::OpenProgram);
        QCOMPARE(scripted.fileDialogs.at(0).directory, QStringLiteral("/usr/local/bin"));
    }

    // Words from a disk or a peer keep their characters in a tool tip, whether or not
    // they look like markup; other texts go as they are.
    void toolTipsShowTheTextAsItIs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "WDC WD20EZRZ\nTemperature: 42 °C";
        QTest::newRow("markup") << "<b>Big</b> <a href='https://example.org'>Disk</a> & co";
        QTest::newRow("entity") << "<i>A &amp; B</i>";
    }
    void toolTipsShowTheTextAsItIs()
    {
        QFETCH(QString, text);
        const QString tip = plainToolTip(text);
        if (!Qt::mightBeRichText(text)) {
            QCOMPARE(tip, text);
            return;
        }
        QTextDocument shown;
        shown.setHtml(tip);
        QCOMPARE(shown.toPlainText(), text);
    }
};

KESTROVA_TEST_CLASS(PrompterTest)
#include "test_prompter.moc"
