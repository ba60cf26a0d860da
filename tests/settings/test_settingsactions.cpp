/*
 * Tests the actions behind the buttons and tables of the settings dialog: test mails, status
 * reports, webhooks, saving the report, file pickers, disk thresholds and the tray legend. Each
 * case gets a fresh DialogEnvironment, whose prompter records message boxes and file requests, and
 * the checks read them from there. Most clicks go through clickAndWait, which returns once the
 * button is enabled again, so the result can be read straight after it. The SMTP server is started
 * once and keeps its messages between cases, so the mail tests compare the message count with one
 * taken before the click.
 */
#include "app/history/historydatabase.h"
#include "app/prefs/diskprefs.h"
#include "settingsfixture.h"
#include "views/disktempthresholddialog.h"
#include "views/widgetprompter.h"
#include "support/filecontents.h"
#include "support/filesizelimit.h"
#include "support/httpreceiver.h"
#include "support/realsmtpserver.h"
#include "support/scriptedsmtppeer.h"
#include "support/testregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSslConfiguration>
#include <QTableWidget>
#include <QTimer>

using namespace settingstest;
using testsupport::DiskBuilder;
using testsupport::readFile;

namespace {

// A message without the header gives an empty string, so a test fails on the comparison and not on
// an index.
QString subjectOf(const QJsonObject& message)
{
    return RealSmtpServer::headerValues(message, QStringLiteral("Subject")).value(0);
}

// Keeps the order of the parts, so comparing the list checks that the plain text stands before the
// HTML as well as that both are there.
QStringList partTypes(const QJsonObject& message)
{
    QStringList types;
    for (const QJsonObject& part : RealSmtpServer::parts(message))
        types << part.value(QStringLiteral("type")).toString();
    return types;
}

// Takes the first part whatever its type; the callers check partTypes() first, which makes sure
// that this is the text/plain one.
QString plainBody(const QJsonObject& message)
{
    return QString::fromUtf8(RealSmtpServer::payload(RealSmtpServer::parts(message).value(0)));
}

} // namespace

// The page actions, each against a real peer on 127.0.0.1 where it talks to one.
class SettingsActionsTest : public QObject {
    Q_OBJECT
    RealSmtpServer smtp;
    // Any text in here means that the server is not available; requireSmtp() looks at nothing
    // else.
    QString smtpError;
    // The dialogs are locals of the test functions, so they are gone before cleanup() drops the
    // environment they run in.
    std::unique_ptr<DialogEnvironment> env;

    // The SMTP account typed into the page: STARTTLS with login on the test server.
    void typeAccount(SettingsDialog& dialog, const QString& password)
    {
        // The host is typed with blanks around it, so a mail that arrives also shows that the page
        // trims them. The e-mail switch is left alone here, because the cases differ in it.
        child<QLineEdit>(&dialog, "smtpHostEdit")->setText(QStringLiteral(" 127.0.0.1 "));
        // This port goes with the useTlsCheck box set below; changing one without the other would
        // no longer match the server.
        child<QSpinBox>(&dialog, "smtpPortSpin")->setValue(smtp.startTlsPort);
        child<QLineEdit>(&dialog, "smtpUsernameEdit")->setText(QLatin1String(RealSmtpServer::user));
        child<QLineEdit>(&dialog, "smtpPasswordEdit")->setText(password);
        child<QLineEdit>(&dialog, "senderEmailEdit")->setText(QStringLiteral("kestrova@x.test"));
        child<QLineEdit>(&dialog, "recipientEdit")->setText(QStringLiteral("ops@x.test"));
        child<QCheckBox>(&dialog, "useTlsCheck")->setChecked(true);
    }
    // Messages are numbered from 1, so the count is also the number of the newest one. Callers
    // first check that the count has grown, or they would read the mail of an earlier case.
    QJsonObject lastMessage() const { return smtp.message(smtp.messageCount()); }
    void requireSmtp()
    {
        if (!smtpError.isEmpty())
            QSKIP(qPrintable("no SMTP test server: " + smtpError));
    }
    QPair<QString, QString> lastBox() const
    {
        // Without a box the pair is empty, so a comparison fails with readable values and last()
        // is not called on an empty list.
        if (env->prompter.boxes.isEmpty())
            return {};
        return {env->prompter.boxes.last().title, env->prompter.boxes.last().text};
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!smtp.start(&smtpError))
            return; // the SMTP cases skip one by one
        // Text left over from a successful start would be taken for a failure by requireSmtp().
        smtpError.clear();
        // The dialog sends with the product's TLS defaults: trust the throw-away authority there.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // The authorities are added to a copy of the default configuration, so those already
        // trusted stay. The default holds for the whole process, which is why this is done once
        // and not per case.
        tls.addCaCertificates(smtp.caCertificates);
        QSslConfiguration::setDefaultConfiguration(tls);
    }
    // QtTest calls init() and cleanup() around each data row too, so boxes recorded in one row are
    // not seen by the next. Dropping the environment also puts the previous system ports back.
    void init() { env = std::make_unique<DialogEnvironment>(); }
    void cleanup() { env.reset(); }

    void testEmailSucceedsOrShowsTheServersRefusal_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("accepted") << RealSmtpServer::password << "Test Email" << "Test email sent successfully.";
        // 535 is the SMTP reply for failed authentication, and the box is expected to show the
        // code.
        QTest::newRow("refused login") << "wrong" << "Test Email Failed" << "Unexpected SMTP response code: 535";
    }
    void testEmailSucceedsOrShowsTheServersRefusal()
    {
        requireSmtp();
        QFETCH(QString, password);
        QFETCH(QString, title);
        QFETCH(QString, text);
        // The server is shared by the cases, so only the difference from this count says whether
        // this click sent a mail.
        const int before = smtp.messageCount();
        SettingsDialog dialog(AppSettings(), {}); // "Send e-mail alerts" off: the test mails anyway
        // The switch and the account are only entered on the page and not saved, so the button has
        // to work from the fields as they stand.
        child<QCheckBox>(&dialog, "emailEnabledCheck")->setChecked(true);
        typeAccount(dialog, password);
        clickAndWait(&dialog, "testEmailButton");
        QCOMPARE(lastBox(), qMakePair(title, text));
        // After a refused login there must be no new message, and lastMessage() would return one
        // from an earlier case, so the row ends here.
        if (password != QLatin1String(RealSmtpServer::password)) {
            QCOMPARE(smtp.messageCount(), before);
            return;
        }
        QCOMPARE(smtp.messageCount(), before + 1);
        const QJsonObject message = lastMessage();
        QCOMPARE(subjectOf(message), QStringLiteral("[Kestrova] Test Email"));
        // Shows that the mail really came over an encrypted connection; a send that went on in
        // plain text would otherwise pass the checks on its content.
        QVERIFY(message.value("tls").toBool());
        QCOMPARE(partTypes(message), QStringList({"text/plain", "text/html"}));
        QVERIFY(plainBody(message).startsWith("Kestrova Test Email"));
    }

    // A valid server that takes its time over its answers: the dialog answers input
    // meanwhile, the button waits disabled, and the result comes when the server is done.
    void testEmailLeavesTheDialogAnswering()
    {
        using Peer = ScriptedSmtpPeer;
        const int pauseMs = 1500;
        // The steps must follow the client's order: greeting, EHLO, sender, recipient, DATA, the
        // message and a last line. The reply to EHLO offers no login and no user name is typed, so
        // there is no step for one. The two pauses keep the action busy for at least 3000 ms,
        // which is the time in which the dialog is checked.
        Peer peer({Peer::pause(pauseMs), Peer::send("220 slow but sure\r\n"), Peer::readLine(), Peer::pause(pauseMs),
                   Peer::send("250 ok\r\n"), Peer::readLine(), Peer::send("250 sender ok\r\n"), Peer::readLine(),
                   Peer::send("250 rcpt ok\r\n"), Peer::readLine(), Peer::send("354 go on\r\n"), Peer::readData(),
                   Peer::send("250 queued\r\n"), Peer::readLine()});
        const quint16 port = peer.listen();
        SettingsDialog dialog(AppSettings(), {});
        child<QCheckBox>(&dialog, "emailEnabledCheck")->setChecked(true);
        child<QLineEdit>(&dialog, "smtpHostEdit")->setText(QStringLiteral("127.0.0.1"));
        child<QSpinBox>(&dialog, "smtpPortSpin")->setValue(port);
        child<QLineEdit>(&dialog, "senderEmailEdit")->setText(QStringLiteral("kestrova@x.test"));
        child<QLineEdit>(&dialog, "recipientEdit")->setText(QStringLiteral("ops@x.test"));
        // The scripted peer speaks plain text only, so both kinds of encryption are switched off
        // explicitly and not left to the defaults.
        child<QCheckBox>(&dialog, "useTlsCheck")->setChecked(false);
        child<QCheckBox>(&dialog, "useSslCheck")->setChecked(false);
        auto* button = child<QPushButton>(&dialog, "testEmailButton");
        // clickAndWait() would return only after the result is there; here the state in between is
        // what is tested, so the click and the wait are separate.
        button->click();
        // Checked right after the click, before events are handled again, so the button has to be
        // disabled by the click handler itself.
        QVERIFY(!button->isEnabled());
        // The queued probe has to run while no box has been shown and the button is still
        // disabled. If the send blocked the window's thread, the probe would run only after the
        // result and see one of the two changed.
        QVERIFY(answersWhile(&dialog, [&] { return env->prompter.boxes.isEmpty() && !button->isEnabled(); }));
        QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 60000);
        QCOMPARE(lastBox(), qMakePair(QStringLiteral("Test Email"), QStringLiteral("Test email sent successfully.")));
        // Read after the send has ended, so the first command is certain to have arrived.
        QCOMPARE(peer.commands().value(0), QByteArray("EHLO kestrova-client"));
    }

    void statusReportNow_data()
    {
        QTest::addColumn<bool>("emailOn");
        QTest::addColumn<bool>("onlyProblems");
        QTest::addColumn<bool>("detailed");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("parts"); // empty: nothing sent
        QTest::addColumn<bool>("withDisks");     // the dialog opened with two healthy disks, or none
        const QString ok = RealSmtpServer::password;
        QTest::newRow("plain report") << true << false << false << ok << "Status Report" << "Status report e-mail sent."
                                      << QStringList{"text/plain"} << true;
        // An empty disk list is not the same as having no problem disk: with all disks wanted, the
        // report is still sent, only without disk lines.
        QTest::newRow("no disk, all disks wanted: sent") << true << false << false << ok << "Status Report"
                                                         << "Status report e-mail sent." << QStringList{"text/plain"} << false;
        QTest::newRow("detailed report") << true << false << true << ok << "Status Report"
                                         << "Status report e-mail sent." << QStringList{"text/plain", "text/html"} << true;
        // The account is valid in this row, so the refusal can come only from the switch on the
        // page.
        QTest::newRow("e-mail off on the page") << false << false << true << ok << "E-mail Disabled"
                                                << "Enable e-mail alerts and configure SMTP settings first."
                                                << QStringList{} << true;
        // The two disks have levels 0 and 1, so this row also fixes that a disk of level 1 with a
        // score of 82 does not count as a problem.
        QTest::newRow("no problem disk") << true << true << true << ok << "Status Report"
                                         << "No problematic monitored drives to include in the report."
                                         << QStringList{} << true;
        QTest::newRow("refused login") << true << false << false << "wrong" << "Status Report Failed"
                                       << "Unexpected SMTP response code: 535" << QStringList{} << true;
    }
    void statusReportNow()
    {
        requireSmtp();
        QFETCH(bool, emailOn);
        QFETCH(bool, onlyProblems);
        QFETCH(bool, detailed);
        QFETCH(QString, password);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QStringList, parts);
        QFETCH(bool, withDisks);
        AppSettings stored;
        stored.email.enabled = true; // the stored switch does not count, the page's does
        // The second disk has a temperature of -1, which the report has to print as N/A and not as
        // a number.
        const QList<DiskInfo> healthy = {
            DiskBuilder(0).model("ST4000DM004").serial("ZFN0AAA1").temperature(38).score(97).level(0),
            DiskBuilder(1).model("CT500MX500").serial("2034E4").temperature(-1).score(82).level(1)};
        SettingsDialog dialog(stored, withDisks ? healthy : QList<DiskInfo>());
        typeAccount(dialog, password);
        child<QCheckBox>(&dialog, "emailEnabledCheck")->setChecked(emailOn);
        child<QCheckBox>(&dialog, "alertsOnlyProblemDisksCheck")->setChecked(onlyProblems);
        // Index 0 of the combo is the plain report and index 1 the detailed one, so reordering its
        // entries changes what these rows test.
        child<QComboBox>(&dialog, "reportTypeCombo")->setCurrentIndex(detailed ? 1 : 0);
        const int before = smtp.messageCount();
        clickAndWait(&dialog, "sendStatusReportNowButton");
        QCOMPARE(lastBox(), qMakePair(title, text));
        // An empty list of expected parts stands for a row in which nothing may be sent; there is
        // no message to look at, so the test ends after the count.
        if (parts.isEmpty()) {
            QCOMPARE(smtp.messageCount(), before);
            return;
        }
        QCOMPARE(smtp.messageCount(), before + 1);
        const QJsonObject message = lastMessage();
        QCOMPARE(subjectOf(message), QStringLiteral("[Kestrova] Scheduled status report"));
        QCOMPARE(partTypes(message), parts);
        const QString body = plainBody(message);
        QVERIFY(body.startsWith("Kestrova Scheduled Status Report"));
        // Compared with the flag and not just verified: with disks the line must be there, and in
        // the row without disks it must be absent.
        QCOMPARE(body.contains("#0  ST4000DM004  Health:97%  Temp:38 C"), withDisks);
        QCOMPARE(body.contains("#1  CT500MX500  Health:82%  Temp:N/A"), withDisks);
    }

    void testReportByEmail()
    {
        requireSmtp();
        SettingsDialog dialog(AppSettings(), twoDisks());
        // The account is complete but the switch is still off, so the first click can be refused
        // only because of the switch.
        typeAccount(dialog, RealSmtpServer::password);
        const int before = smtp.messageCount();
        clickAndWait(&dialog, "emailTestReportButton");
        QCOMPARE(lastBox(), qMakePair(QStringLiteral("Send Test Report"),
                                      QStringLiteral("Enable and configure E-mail settings first.")));
        QCOMPARE(smtp.messageCount(), before);

        // The same dialog goes on with only the switch changed. The count taken at the start still
        // holds, as the refused click has added nothing.
        child<QCheckBox>(&dialog, "emailEnabledCheck")->setChecked(true);
        clickAndWait(&dialog, "emailTestReportButton");
        QCOMPARE(lastBox(),
                 qMakePair(QStringLiteral("Send Test Report"), QStringLiteral("Test report sent by e-mail.")));
        QCOMPARE(smtp.messageCount(), before + 1);
        const QJsonObject message = lastMessage();
        QCOMPARE(subjectOf(message), QStringLiteral("[Kestrova] Test report"));
        QCOMPARE(partTypes(message), QStringList{"text/plain"});
        const QString body = plainBody(message);
        QVERIFY(body.startsWith("======== Tolvane Test Report ========"));
        // The number comes from twoDisks(), so a disk added to that list changes this line.
        QVERIFY(body.contains("--- Detected physical disks (2) ---"));
    }

    void testWebhook_data()
    {
        QTest::addColumn<QString>("url"); // a path of the receiver when it starts with "/"
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text"); // a prefix of the box text
        QTest::addColumn<bool>("posted");
        QTest::newRow("2xx") << "/ok" << "Test Webhook" << "Webhook delivered successfully (HTTP 2xx)." << true;
        // Only the start of the text is compared, because the server's own reason phrase follows
        // the status code.
        QTest::newRow("500") << "/broken" << "Test Webhook Failed" << "HTTP 500 — " << true;
        QTest::newRow("blank") << "   " << "Test Webhook" << "Enter a webhook URL before sending a test." << false;
        // Has neither a scheme nor a host, so it must be turned down before any request is made,
        // with another text than a blank field.
        QTest::newRow("relative") << "hooks/alert" << "Test Webhook" << "The webhook URL is not valid." << false;
    }
    void testWebhook()
    {
        QFETCH(QString, url);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(bool, posted);
        HttpReceiver receiver;
        QVERIFY(receiver.listen());
        // 204 is a success without a body, so the action must go by the range of the status and
        // neither ask for 200 nor wait for content.
        receiver.answers.insert("/ok", {204, {}});
        receiver.answers.insert("/broken", {500, "{}"});
        SettingsDialog dialog(AppSettings(), {});
        child<QCheckBox>(&dialog, "webhookEnabledCheck")->setChecked(true);
        // A path of the receiver becomes its full URL with a blank on each side, which the page
        // has to trim. Other values go in unchanged, so the blank and the relative one reach the
        // page's own checks.
        child<QLineEdit>(&dialog, "webhookUrlEdit")
            ->setText(url.startsWith('/') ? " " + receiver.url(url).toString() + " " : url);
        child<QComboBox>(&dialog, "webhookProviderCombo")->setCurrentIndex(2); // Microsoft Teams
        clickAndWait(&dialog, "testWebhookButton");
        QCOMPARE(lastBox().first, title);
        QVERIFY2(lastBox().second.startsWith(text), qPrintable(lastBox().second));
        // For a URL that was turned down, the box alone is not enough: the receiver must not have
        // been contacted either.
        QCOMPARE(receiver.requests.size(), posted ? 1 : 0);
        // The row answered with 500 is checked here too, since the card is sent before the answer
        // is known.
        if (posted) {
            const QJsonObject card = QJsonDocument::fromJson(receiver.requests.at(0).body).object();
            QCOMPARE(card.value("title").toString(), QStringLiteral("[Kestrova WARNING] Kestrova test"));
            QCOMPARE(card.value("themeColor").toString(), QStringLiteral("EAB308"));
        }
    }

    // An endpoint's error page in its reason phrase is shown as the text it is: no
    // heading, no link to click.
    void testWebhookShowsThePeersWordsAsText()
    {
        const QByteArray page = "<h2>Webhook expired</h2><a href='https://example.org/renew'>Click here</a>";
        HttpReceiver receiver;
        QVERIFY(receiver.listen());
        // The third value is the reason phrase of the status line, so the markup reaches the
        // dialog from there and not through the body.
        receiver.answers.insert("/expired", {500, "{}", page});
        SettingsDialog dialog(AppSettings(), {});
        child<QCheckBox>(&dialog, "webhookEnabledCheck")->setChecked(true);
        child<QLineEdit>(&dialog, "webhookUrlEdit")->setText(receiver.url("/expired").toString());
        clickAndWait(&dialog, "testWebhookButton");
        QCOMPARE(lastBox().first, QStringLiteral("Test Webhook Failed"));
        // The phrase stands at the end because the status comes before it. It must arrive
        // unchanged, with its tags neither removed nor escaped.
        QVERIFY2(lastBox().second.endsWith(QString::fromLatin1(page)), qPrintable(lastBox().second));
        // The prompter only records what would be shown, so the real message box is built from the
        // recorded request to see how the text would be displayed.
        const std::unique_ptr<QMessageBox> box = buildMessageBox(&dialog, env->prompter.boxes.last());
        // This is the object name that Qt gives the text label inside a QMessageBox.
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        // With Qt's automatic format, text that looks like HTML is rendered as rich text, so the
        // heading and the link would come alive; only the explicit plain format prevents this.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), lastBox().second);
    }

    // "Save" writes the report shown (built at construction) with CR LF line ends;
    // a write that runs out of room is a failure and leaves the old file alone.
    void testReportSave()
    {
        SettingsDialog dialog(AppSettings(), twoDisks());
        auto* view = child<QPlainTextEdit>(&dialog, "testReportView");
        QVERIFY(view->isReadOnly());
        QCOMPARE(view->minimumHeight(), 220);
        // Kept before the first save and used as the expected content below, so the file is
        // compared with the text on the page and not with a newly built report.
        const QString shown = view->toPlainText();
        QVERIFY(shown.startsWith("======== Tolvane Test Report ========\nApplication: Kestrova 2.14.0-mvp\n"));
        QVERIFY(shown.contains("\n--- Detected physical disks (2) ---\n"
                               "[#0] ST4000DM004  SN:ZFN0AAA1  Temp:38 C  SMART:yes/on\n"
                               "[#1] Samsung SSD 970 EVO 500GB  SN:S466NX0K  Temp:N/A  SMART:yes/on\n\nEnd of report"));

        clickAndWait(&dialog, "saveTestReportButton"); // cancelled: nothing happens
        QVERIFY(env->prompter.boxes.isEmpty());
        // The request is recorded although the picker was cancelled, so its caption, name and
        // filter can be checked without writing a file.
        const FileDialogRequest request = env->prompter.fileDialogs.at(0);
        QCOMPARE(request.kind, FileDialogRequest::SaveFile);
        QCOMPARE(request.caption, QStringLiteral("Save Test Report"));
        // The suggested name carries the date and time, so only its shape is compared: eight
        // digits, an underscore and six digits.
        QVERIFY(QRegularExpression("^tolvane_test_report_\\d{8}_\\d{6}\\.txt$").match(request.directory).hasMatch());
        QCOMPARE(request.filter, QStringLiteral("Text files (*.txt);;All files (*)"));

        QTemporaryDir dir;
        const QString path = dir.filePath("report.txt");
        // The answer has to be in place before the click, because the picker asks for it while the
        // action runs.
        env->prompter.answerFile(path);
        clickAndWait(&dialog, "saveTestReportButton");
        QCOMPARE(lastBox(), qMakePair(QStringLiteral("Save Test Report"), "Report saved to:\n" + path));
        QByteArray expected = shown.toUtf8();
        // The view separates lines with a bare LF while the file must have CR LF. The raw bytes
        // are compared, so a missing or doubled conversion would both show.
        expected.replace("\n", "\r\n");
        QCOMPARE(readFile(path), expected);

        // The good report from the first save is replaced with a short known content, so that a
        // partly written file can be told from an untouched one.
        QVERIFY(testsupport::writeFile(path, "old"));
        env->prompter.answerFile(path);
        {
            // The limit is far below the length of the report, so the write begins and then fails.
            // The inner block ends the limit right after the click, before the file is read back
            // and the next save is tried.
            testsupport::FileSizeLimit limit(64);
            clickAndWait(&dialog, "saveTestReportButton");
        }
        QCOMPARE(lastBox(), qMakePair(QStringLiteral("Save Test Report"), QStringLiteral("Unable to write file.")));
        // The old content can survive only if the target is not truncated before the new data has
        // been written in full.
        QCOMPARE(readFile(path), QByteArray("old"));

        // The folder does not exist, so here the file cannot even be opened; the user gets the
        // same message as for a write that breaks off.
        env->prompter.answerFile(dir.filePath("missing/report.txt"));
        clickAndWait(&dialog, "saveTestReportButton");
        QCOMPARE(lastBox(), qMakePair(QStringLiteral("Save Test Report"), QStringLiteral("Unable to write file.")));
    }

    void pickersFillTheirEdit_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("filter");
        QTest::newRow("critical sound") << "browseCriticalSoundButton" << "criticalSoundEdit"
                                        << int(FileDialogRequest::OpenFile) << "Select Critical Alert Sound"
                                        << "Wave files (*.wav);;All files (*)";
        QTest::newRow("warning sound") << "browseWarningSoundButton" << "warningSoundEdit"
                                       << int(FileDialogRequest::OpenFile) << "Select Warning Alert Sound"
                                       << "Wave files (*.wav);;All files (*)";
        QTest::newRow("report folder") << "browseReportFolderButton" << "reportFolderEdit"
                                       << int(FileDialogRequest::ExistingDirectory) << "Test report folder" << "";
        // Linux programs carry no extension: the program picker filters by the execute right itself.
        QTest::newRow("external program") << "browseExternalProgramButton" << "externalProgramEdit"
                                          << int(FileDialogRequest::OpenProgram) << "Select External Program" << "";
    }
    void pickersFillTheirEdit()
    {
        QFETCH(QString, button);
        QFETCH(QString, edit);
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QString, filter);
        SettingsDialog dialog(AppSettings(), {});
        auto* line = child<QLineEdit>(&dialog, qPrintable(edit));
        // The typed path has two uses: it must survive a cancelled picker, and the picker must be
        // offered it as the place to start.
        line->setText(QStringLiteral("/typed/by hand"));
        clickAndWait(&dialog, qPrintable(button)); // cancelled
        QCOMPARE(line->text(), QStringLiteral("/typed/by hand"));
        const FileDialogRequest request = env->prompter.fileDialogs.at(0);
        QCOMPARE(int(request.kind), kind);
        QCOMPARE(request.caption, caption);
        QCOMPARE(request.directory, QStringLiteral("/typed/by hand"));
        QCOMPARE(request.filter, filter);
        // The chosen path need not exist, as the edit is expected to take over what the picker
        // returns.
        env->prompter.answerFile(QStringLiteral("/chosen/alarm"));
        clickAndWait(&dialog, qPrintable(button));
        QCOMPARE(line->text(), QStringLiteral("/chosen/alarm"));
    }

    // Double-clicking a row opens that disk's threshold dialog with the thresholds as
    // entered (not yet saved); its OK saves at once, and Cancel of the settings
    // dialog does not take that back.
    void diskThresholdsFromTheDriveTable()
    {
        const QList<DiskInfo> disks = twoDisks();
        // The preferences are stored per disk under this key, so it must be made the same way as
        // in the dialog for the check at the end to find them.
        const QString key = HistoryDatabase::diskKey(disks.at(1));
        SettingsDialog dialog(AppSettings(), disks); // stored thresholds 60 / 70
        // 55 and 80 differ from the stored 60 and 70, so the values seen later tell whether the
        // threshold dialog was given the fields or the saved settings.
        child<QSpinBox>(&dialog, "warningThresholdSpin")->setValue(55);
        child<QSpinBox>(&dialog, "criticalThresholdSpin")->setValue(80);

        QList<int> shown;
        // Has to be queued before the double click: the threshold dialog is modal and holds up the
        // emit below until it is closed, so this call runs inside its event loop and closes it.
        QTimer::singleShot(0, [&shown] {
            auto* thresholds = qobject_cast<DiskTempThresholdDialog*>(QApplication::activeModalWidget());
            // If no such dialog is open, the list stays empty and the comparison after the emit
            // fails.
            if (!thresholds)
                return;
            // Relies on the order of the spin boxes in the dialog, warning before critical, as the
            // expected list below has it.
            for (const QSpinBox* spin : thresholds->findChildren<QSpinBox*>())
                shown << spin->value();
            // The box has the opposite sense of the stored flag: clearing it makes
            // useCustomTempThresholds true, as checked below.
            thresholds->findChild<QCheckBox*>()->setChecked(false); // use custom limits
            thresholds->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        // Emits the table's signal directly, so no mouse position is needed. Row 1 is the second
        // disk, the one whose key was taken above.
        Q_EMIT dialog.diskTable()->cellDoubleClicked(1, 3);
        QCOMPARE(shown, QList<int>({55, 80}));
        // Cancelled before the preferences are read, so what is found below was saved by the OK of
        // the threshold dialog alone.
        dialog.reject();

        const DiskPrefs saved = loadDiskPrefs(key);
        QVERIFY(saved.useCustomTempThresholds);
        QCOMPARE(saved.yellowTempC, 55);
        QCOMPARE(saved.redTempC, 80);
        // The first disk must be unchanged, which shows that the limits were stored for the
        // double-clicked disk and not for both.
        QVERIFY(!loadDiskPrefs(HistoryDatabase::diskKey(disks.at(0))).useCustomTempThresholds);
    }

    void trayColourLegend_data()
    {
        QTest::addColumn<int>("warning");
        QTest::addColumn<int>("critical");
        QTest::addColumn<QStringList>("conditions");
        QTest::addColumn<QStringList>("examples");
        // The examples are one degree below the warning limit, the middle of the two limits and
        // one degree above the critical limit: 59, 65 and 71.
        QTest::newRow("60/70") << 60 << 70
                               << QStringList{"Below 60 °C", "Between 60 °C and 70 °C", "Above 70 °C"}
                               << QStringList{"  59 °C  ", "  65 °C  ", "  71 °C  "};
        // An odd sum shows the rounding: (61 + 70) / 2 is 65.5, and the legend is expected to show
        // 65.
        QTest::newRow("61/70") << 61 << 70
                               << QStringList{"Below 61 °C", "Between 61 °C and 70 °C", "Above 70 °C"}
                               << QStringList{"  60 °C  ", "  65 °C  ", "  71 °C  "};
    }
    void trayColourLegend()
    {
        QFETCH(int, warning);
        QFETCH(int, critical);
        QFETCH(QStringList, conditions);
        QFETCH(QStringList, examples);
        AppSettings stored;
        stored.alerts.temperatureWarningC = warning;
        stored.alerts.temperatureCriticalC = critical;
        SettingsDialog dialog(stored, {});
        auto* legend = child<QTableWidget>(&dialog, "trayColourLegend");
        // Checked before the loop, which goes through item pointers that would be null for missing
        // rows.
        QCOMPARE(legend->rowCount(), 3);
        // Both colour lists follow the order of the rows: below the warning limit, between the
        // limits, above the critical one. Only the middle row has dark text.
        const QStringList backgrounds = {"#22c55e", "#eab308", "#ef4444"};
        const QStringList foregrounds = {"#ffffff", "#000000", "#ffffff"};
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(legend->item(row, 0)->text(), conditions.at(row));
            auto* example = qobject_cast<QLabel*>(legend->cellWidget(row, 3));
            QVERIFY(example);
            QCOMPARE(example->text(), examples.at(row));
            // The whole style sheet is compared as text, so even a change of spacing in the page's
            // string has to be repeated here.
            QCOMPARE(example->styleSheet(),
                     QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid #94a3b8; border-radius: "
                                    "3px; font-weight: bold; }")
                         .arg(backgrounds.at(row), foregrounds.at(row)));
            auto* swatch = qobject_cast<QPushButton*>(legend->cellWidget(row, 2));
            QVERIFY(swatch);
            // The swatch in column 2 has the two colours swapped against the example in column 3:
            // its background is the text colour. In the first row that is white behind green.
            QCOMPARE(swatch->styleSheet(),
                     QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid #cbd5e1; padding: "
                                    "2px 8px; }")
                         .arg(foregrounds.at(row), backgrounds.at(row)));
        }
        // Built once: changing a threshold afterwards leaves the legend as it was.
        child<QSpinBox>(&dialog, "warningThresholdSpin")->setValue(45);
        QCOMPARE(legend->item(0, 0)->text(), conditions.at(0));
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it; without that the meta-object code would be missing when linking.
KESTROVA_TEST_CLASS(SettingsActionsTest)
#include "test_settingsactions.moc"
