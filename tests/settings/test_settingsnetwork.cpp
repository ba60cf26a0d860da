// The Integration page's network actions against real peers on loopback: our own
// status server as the remote agent, snmpd and a peer answering as Synology and
// QNAP boxes do. Host-list files and the copied curl probes too.
#include "netservices/peers.h"
#include "services/nas/nastiming.h"
#include "services/remote/agentdocuments.h"
#include "services/webstatus/webstatusserver.h"
#include "settings/integrationtools.h"
#include "settingsfixture.h"
#include "support/testregistry.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QUrlQuery>
#include <QJsonObject>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QProcess>
#include <QSignalSpy>

using namespace settingstest;

namespace {

// The numbers turn up again in the expected texts: 3 monitored disks, 61 as lowest health, one
// warning and one critical disk, background scan off. Change them together with
// testFirstRemoteHost_data() and the curl test.
const char* kStatusJson = R"({"summary":{"monitoredDisks":3,"lowestHealthPercent":61,"warningDisks":1,)"
                          R"("criticalDisks":1},"host":{"unattendedReady":true,"backgroundMonitorEnabled":false}})";
// Handed to the NAS peer at its start and written into the host lines, so both sides agree on it.
const QString nasPassword = QStringLiteral("nas-pw");

// Our own status server acting as a remote agent; records the commands it gets.
struct Agent {
    // The callbacks set in the constructor capture this, so an Agent has to stay where it was
    // built and outlive the requests sent to it.
    WebStatusServer server;
    // In order of arrival. Status and ping requests are not recorded, so an empty list means that
    // no action was requested.
    QStringList commands;
    // The whole URL of the latest acoustic request, kept so that a test can look at its query.
    QUrl acousticUrl;
    // Read when a status request arrives, so it can be changed after construction. False gives the
    // reply of an older agent, which has no "host" object.
    bool withHostBlock = true;

    explicit Agent(const QString& password)
    {
        // Uses the same builder as the expected value in the curl test.
        server.agentPingCallback = [] { return buildAgentPingJson(); };
        server.statusJsonCallback = [this] {
            return withHostBlock ? QString::fromUtf8(kStatusJson)
                                 : QStringLiteral(R"({"summary":{"monitoredDisks":1,"lowestHealthPercent":90}})");
        };
        server.agentRefreshCallback = [this] { return command("refresh"); };
        server.agentShortSelfTestCallback = [this] { return command("short"); };
        server.agentExtendedSelfTestCallback = [this] { return command("extended"); };
        server.agentSelfTestStatusCallback = [this] { return command("status"); };
        server.agentAcousticCallback = [this](const QUrl& url) {
            acousticUrl = url;
            return command("acoustic");
        };
        server.setPassword(password);
        // Port 0 lets the system choose a free port, which avoids clashes between test runs;
        // hostLine() asks the server for the real one. The callbacks and the password are in place
        // before the first request can arrive.
        server.start(true, 0);
    }
    // Notes the command and returns a fixed reply, which the dialog has to show verbatim after
    // "replied:".
    QString command(const QString& name)
    {
        commands << name;
        return QStringLiteral(R"({"ok":true})");
    }
    QString hostLine(const QString& key) const
    {
        return QStringLiteral("Agent|http://127.0.0.1:%1|%2").arg(server.port()).arg(key);
    }
};

// Changes the draft in the editor and stores nothing; the buttons work from this text.
void typeHosts(const QObject* dialog, const QString& text)
{
    child<QPlainTextEdit>(dialog, "remoteHostsEdit")->setPlainText(text);
}

} // namespace

// A typical test starts a peer, types its address into the host list, presses a button by name and
// compares the boxes recorded by env->prompter with what the peer sent or received. Answers to
// questions and file dialogs are set on the prompter before the click that needs them. The
// environment is new for each test, while the directory and the NAS peer serve the whole class.
class SettingsNetworkTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DialogEnvironment> env;
    // Shared by the tests of this class, so file names in it must not clash, and "missing.kvhosts"
    // must not be created.
    QTemporaryDir dir;
    PythonPeer nasPeer;
    // Kept from initTestCase() so that the skip message in nasWebBoxes() can give the reason.
    QString nasPeerError;

private Q_SLOTS:
    void initTestCase()
    {
        // The outcome is not asserted here: without a working Python peer, nasWebBoxes() skips its
        // rows and the other tests still run.
        nasPeer.start(QStringLiteral(KESTROVA_SOURCE_DIR "/tests/netservices/nas_peer.py"),
                      {dir.filePath("nas.jsonl"), nasPassword}, &nasPeerError);
    }
    void init() { env = std::make_unique<DialogEnvironment>(); }
    void cleanup() { env.reset(); }

    void testFirstRemoteHost_data()
    {
        QTest::addColumn<QString>("typedKey");
        QTest::addColumn<bool>("hostBlock");
        QTest::addColumn<QString>("expected"); // empty: a warning without the key
        // The full reply, line by line from kStatusJson: "backgroundMonitorEnabled": false gives
        // "off" and "unattendedReady": true gives "ready".
        QTest::newRow("right key") << "agent-pw" << true
                                   << "Host \"Agent\" responded.\nMonitored disks: 3\nLowest health: 61%\n"
                                      "Warnings/Critical: 1 / 1\nBackground scan (remote): off\n"
                                      "Unattended (host block): ready";
        // Missing counts read as 0 / 0. Without the "host" object the background line is left out
        // and the unattended state is unknown, not "no".
        QTest::newRow("older agent") << "agent-pw" << false
                                     << "Host \"Agent\" responded.\nMonitored disks: 1\nLowest health: 90%\n"
                                        "Warnings/Critical: 0 / 0\nUnattended: unknown (upgrade remote Kestrova)";
        QTest::newRow("wrong key") << "guessed-pw" << true << "";
    }
    void testFirstRemoteHost()
    {
        QFETCH(QString, typedKey);
        QFETCH(bool, hostBlock);
        QFETCH(QString, expected);
        Agent agent("agent-pw");
        // Set after construction but before the click, in time for the status request.
        agent.withHostBlock = hostBlock;
        SettingsDialog dialog(AppSettings(), {});
        // Unparseable lines before the first usable one are passed over.
        typeHosts(&dialog, "# comment\nno separator here\n" + agent.hostLine(typedKey));
        clickAndWait(&dialog, "testRemoteButton");
        QCOMPARE(env->prompter.boxes.size(), 1);
        const MessageBoxRequest box = env->prompter.boxes.at(0);
        QCOMPARE(box.title, QStringLiteral("Remote Monitoring"));
        if (expected.isEmpty()) {
            QCOMPARE(box.icon, QMessageBox::Warning);
            // The exact wording is left open, but the warning must say something and must not
            // repeat the typed key, here "guessed-pw".
            QVERIFY(!box.text.isEmpty() && !box.text.contains(typedKey));
        } else {
            QCOMPARE(box.icon, QMessageBox::Information);
            QCOMPARE(box.text, expected);
        }
        QCOMPARE(AppSettings::load().remoteHosts, QStringList()); // the draft was used, nothing stored
    }

    // The dialog answers input while the request waits out its limit, its button
    // disabled; then it shows the time-out.
    void silentHostTimesOut()
    {
        // Listens but never replies. The connection is therefore accepted and the request hangs,
        // where a closed port would fail at once with another message.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        SettingsDialog dialog(AppSettings(), {});
        typeHosts(&dialog, QStringLiteral("Mute|http://127.0.0.1:%1").arg(silent.serverPort()));
        auto* button = child<QPushButton>(&dialog, "remoteRefreshButton");
        // A plain click instead of clickAndWait(), because the dialog is examined while the
        // request is still running.
        button->click();
        QVERIFY(!button->isEnabled());
        QVERIFY(answersWhile(&dialog, [&] { return env->prompter.boxes.isEmpty() && !button->isEnabled(); }));
        // 60 seconds is the test's own upper bound, not the limit of the request; the wait ends as
        // soon as the button is enabled again.
        QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 60000);
        QCOMPARE(env->prompter.boxes.size(), 1);
        QCOMPARE(env->prompter.boxes.at(0).title, QStringLiteral("Remote Refresh"));
        QCOMPARE(env->prompter.boxes.at(0).text, QStringLiteral("Request timed out."));
    }

    void noUsableHostLineWarns()
    {
        SettingsDialog dialog(AppSettings(), {});
        // A comment, an empty line and a line of blanks together still count as no host. The two
        // buttons word their warnings differently, and the full list shows that each click gave
        // one box.
        typeHosts(&dialog, "# only a comment\n\n   ");
        clickAndWait(&dialog, "testRemoteButton");
        clickAndWait(&dialog, "remoteShortSelfTestButton");
        QCOMPARE(env->prompter.boxTexts(), QStringList({"Add at least one host line (Label|URL|optional password).",
                                                        "Add at least one remote Kestrova host line."}));
    }

    void selfTestsAskFirst_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("icon");
        // The short test asks with a question icon, the extended one with a warning.
        QTest::newRow("short") << "remoteShortSelfTestButton" << "short" << int(QMessageBox::Question);
        QTest::newRow("extended") << "remoteExtendedSelfTestButton" << "extended" << int(QMessageBox::Warning);
    }
    void selfTestsAskFirst()
    {
        QFETCH(QString, button);
        QFETCH(QString, command);
        QFETCH(int, icon);
        Agent agent("agent-pw");
        SettingsDialog dialog(AppSettings(), {});
        typeHosts(&dialog, agent.hostLine("agent-pw"));
        clickAndWait(&dialog, qPrintable(button)); // unanswered: the default No
        QCOMPARE(env->prompter.boxes.size(), 1);
        QCOMPARE(int(env->prompter.boxes.at(0).icon), icon);
        QCOMPARE(env->prompter.boxes.at(0).defaultButton, QMessageBox::No);
        QVERIFY(env->prompter.boxes.at(0).text.contains("\"Agent\""));
        // Declining must keep the request from going out, not just hide its reply.
        QVERIFY(agent.commands.isEmpty());

        // The second click asks again and this time gets a Yes, so the last box is the agent's
        // reply and the command list holds one entry.
        env->prompter.answerButton(QMessageBox::Yes);
        clickAndWait(&dialog, qPrintable(button));
        QCOMPARE(agent.commands, QStringList{command});
        QCOMPARE(env->prompter.boxes.last().title, QStringLiteral("Remote Self-Test"));
        QCOMPARE(env->prompter.boxes.last().text, QStringLiteral("Host \"Agent\" replied:\n{\"ok\":true}"));
    }

    void acousticCarriesTheDraftLevel()
    {
        Agent agent("agent-pw");
        AppSettings stored;
        // Stored and typed levels differ so that the query shows which one was sent: 77 from the
        // spin box, not 128.
        stored.acousticLevel = 128;
        SettingsDialog dialog(stored, {});
        typeHosts(&dialog, agent.hostLine("agent-pw"));
        child<QSpinBox>(&dialog, "acousticLevelSpin")->setValue(77);
        clickAndWait(&dialog, "remoteAcousticButton");
        // No answer was prepared, and an unanswered question counts as No, so the command goes out
        // without asking first.
        QCOMPARE(agent.commands, QStringList{"acoustic"});
        QCOMPARE(QUrlQuery(agent.acousticUrl).queryItemValue("level"), QStringLiteral("77"));
        QCOMPARE(env->prompter.boxes.last().title, QStringLiteral("Remote Acoustic"));
        clickAndWait(&dialog, "remoteSelfTestStatusButton");
        QCOMPARE(env->prompter.boxes.last().title, QStringLiteral("Remote Self-Test Status"));
        QCOMPARE(agent.commands.last(), QStringLiteral("status"));
    }

    // snmpd reports no disk count: the summary stands alone.
    void nasSnmpHost()
    {
        QString why;
        if (!DaemonPeer::available("snmpd", &why))
            QSKIP(qPrintable(why));
        DaemonPeer snmpd;
        QVERIFY2(snmpd.startSnmpd("kv-test", "Kestrova test NAS", &why), qPrintable(why));
        // The host line carries no port, so the override directs the client to the port snmpd was
        // started on. It has to stay in scope until the click is done.
        const NasClientTimingOverride timing({snmpd.port, 3000});
        SettingsDialog dialog(AppSettings(), {});
        // The third field must equal the community snmpd was started with. The comment line before
        // it is passed over.
        child<QPlainTextEdit>(&dialog, "nasHostsEdit")->setPlainText("# lab\nLab|127.0.0.1|kv-test");
        clickAndWait(&dialog, "testNasButton");
        QCOMPARE(env->prompter.boxes.size(), 1);
        QCOMPARE(env->prompter.boxes.at(0).title, QStringLiteral("NAS SNMP"));
        QCOMPARE(env->prompter.boxes.at(0).text, QStringLiteral("Host \"Lab\" [SNMP v2c]:\nKestrova test NAS"));
    }

    void nasWebBoxes_data()
    {
        // The line is a template whose %1 becomes the peer's address when the row runs. The other
        // columns are fragments of the expected text, as the whole of it is not compared.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("disks");
        QTest::addColumn<QString>("diskLine");
        // The path after %1 differs between the two rows, so one peer can play both kinds of box.
        QTest::newRow("Synology") << "DS|synology|%1/dsm|admin|" + nasPassword << "Host \"DS\" [Synology DSM]:\n"
                                  << "\nDisks: 4 (non-normal: " << "WD Red 4TB — normal (35 °C)\n";
        QTest::newRow("QNAP") << "QN|qnap|%1/newfw|admin|" + nasPassword << "Host \"QN\" [QNAP QTS]:\n"
                              << "\nDisks: 2 (non-normal: " << "WD40EFRX — WARNING (38 °C)\n";
    }
    void nasWebBoxes()
    {
        QFETCH(QString, line);
        QFETCH(QString, head);
        QFETCH(QString, disks);
        QFETCH(QString, diskLine);
        // Port 0 means that the peer did not start in initTestCase().
        if (nasPeer.port == 0)
            QSKIP(qPrintable("NAS peer unavailable: " + nasPeerError));
        SettingsDialog dialog(AppSettings(), {});
        child<QPlainTextEdit>(&dialog, "nasHostsEdit")->setPlainText(line.arg(nasPeer.baseUrl()));
        clickAndWait(&dialog, "testNasButton");
        // value(0) yields an empty request when no box came up, so the check below fails with its
        // text instead of running past the end of the list.
        const QString text = env->prompter.boxes.value(0).text;
        // The "\n\n  [" checks the layout: a blank line, then indented disk lines that start with
        // a bracket.
        QVERIFY2(text.startsWith(head) && text.contains(disks) && text.contains("\n\n  [") && text.contains(diskLine),
                 qPrintable(text));
    }

    void noNasLineWarns()
    {
        SettingsDialog dialog(AppSettings(), {});
        clickAndWait(&dialog, "testNasButton");
        QCOMPARE(env->prompter.boxTexts(), QStringList({"Add at least one line: Label|IP|community"}));
    }

    // Saved with CR LF, read back with LF, asked before replacing a list.
    void hostListFiles()
    {
        SettingsDialog dialog(AppSettings(), {});
        const QString file = dir.filePath("hosts.kvhosts");
        // Two lines joined by LF, as the editor holds them. The file must have CR LF between them
        // and nothing after the last.
        typeHosts(&dialog, "# office\nPC1|http://10.0.0.5:7630|k");
        env->prompter.answerFile(file);
        clickAndWait(&dialog, "exportRemoteHostsButton");
        QCOMPARE(env->prompter.fileDialogs.at(0).filter,
                 QStringLiteral("Kestrova host lists (*.kvhosts);;Text files (*.txt);;All files (*)"));
        QCOMPARE(env->prompter.boxTexts(), QStringList{"Host list saved."});
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("# office\r\nPC1|http://10.0.0.5:7630|k"));
        saved.close();
        QFile crlf(dir.filePath("crlf.txt"));
        QVERIFY(crlf.open(QIODevice::WriteOnly));
        // Blank lines at both ends are dropped on import, the comment stays: the editor ends up
        // with two lines and no line break at the end.
        crlf.write("\r\n\r\nNAS|10.0.0.9|public\r\n# c\r\n\r\n");
        crlf.close();

        auto* nas = child<QPlainTextEdit>(&dialog, "nasHostsEdit");
        // Blanks and a line break still count as an empty list, so no question comes up.
        nas->setPlainText("  \n ");
        env->prompter.answerFile(crlf.fileName()); // a blank editor is replaced without asking
        clickAndWait(&dialog, "importNasHostsButton");
        QCOMPARE(nas->toPlainText(), QStringLiteral("NAS|10.0.0.9|public\n# c"));
        QCOMPARE(env->prompter.boxTexts().last(), QStringLiteral("NAS list imported."));

        // Taken before the click so that exactly one new box can be proved: the question, with no
        // "imported" message after a No.
        const int boxes = env->prompter.boxes.size();
        env->prompter.answerFile(file);
        env->prompter.answerButton(QMessageBox::No);
        clickAndWait(&dialog, "importNasHostsButton");
        QCOMPARE(env->prompter.boxes.size(), boxes + 1);
        QCOMPARE(env->prompter.boxes.last().text, QStringLiteral("Replace the current list with the imported file?"));
        QCOMPARE(nas->toPlainText(), QStringLiteral("NAS|10.0.0.9|public\n# c"));
        env->prompter.answerFile(file); // the exported list comes back with LF
        env->prompter.answerButton(QMessageBox::Yes);
        clickAndWait(&dialog, "importNasHostsButton");
        QCOMPARE(nas->toPlainText(), QStringLiteral("# office\nPC1|http://10.0.0.5:7630|k"));

        // A failed read leaves the list as it was; the editor must not be emptied first.
        env->prompter.answerFile(dir.filePath("missing.kvhosts"));
        clickAndWait(&dialog, "importRemoteHostsButton");
        QCOMPARE(env->prompter.boxes.last().text, "Could not read file:\n" + dir.filePath("missing.kvhosts"));
        QCOMPARE(child<QPlainTextEdit>(&dialog, "remoteHostsEdit")->toPlainText(),
                 QStringLiteral("# office\nPC1|http://10.0.0.5:7630|k"));
    }

    void probeTargets_data()
    {
        QTest::addColumn<QString>("hosts");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("key");
        // With no host line the target is this machine, with port 7630 and the web status
        // password.
        QTest::newRow("no host line") << "# none" << "http" << "127.0.0.1" << 7630 << "web pw";
        // The scheme supplies the port for https, 443, and the key comes from the line itself.
        QTest::newRow("https without port") << "A|https://nas.example|k1" << "https" << "nas.example" << 443 << "k1";
        // For http without a port the spin box's 8200 is used, and the missing key is replaced by
        // the web status password. An empty key field, as in the next row, is treated alike.
        QTest::newRow("http without port") << "A|http://pc.example" << "http" << "pc.example" << 8200 << "web pw";
        QTest::newRow("explicit port") << "A|http://10.0.0.5:9999|" << "http" << "10.0.0.5" << 9999 << "web pw";
        QTest::newRow("shell characters in host") << "A|http://a b;rm/|k" << "http" << "127.0.0.1" << 8200 << "k";
    }
    void probeTargets()
    {
        QFETCH(QString, hosts);
        // Plain widgets are enough here, as the function takes its three inputs as pointers and
        // needs no dialog.
        QPlainTextEdit edit(hosts);
        QSpinBox port;
        port.setRange(1024, 65535);
        // 8200 differs from 7630 and 443, so the resulting port tells where it came from.
        port.setValue(8200);
        QLineEdit password("web pw");
        const ProbeTarget target = probeTargetFromHostList(&edit, &port, &password);
        // QTEST compares with the column of that name in the current row.
        QTEST(target.scheme, "scheme");
        QTEST(target.host, "host");
        QTEST(target.port, "port");
        QTEST(target.key, "key");
    }

    void copiedProbeCommands()
    {
        SettingsDialog dialog(AppSettings(), {});
        typeHosts(&dialog, "A|https://nas.example|it's");
        clickAndWait(&dialog, "copyProbeCommandButton");
        // The key stays one single-quoted shell word: its quote is closed, escaped and reopened.
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("curl -fsS 'https://nas.example:443/status.json' -u ':it'\\''s'"));
        QCOMPARE(env->prompter.boxes.last().title, QStringLiteral("Monitoring probe"));
        // The clipboard gets the real key, the box on screen a mask. Its eight asterisks stand for
        // a key of four characters, so the length isn't given away either.
        QVERIFY(!env->prompter.boxes.last().text.contains("it'"));
        QVERIFY(env->prompter.boxes.last().text.endsWith("curl -fsS 'https://nas.example:443/status.json' -u ':********'"));

        typeHosts(&dialog, "");
        // With no key in the host list and no web password, the command has no -u option at all.
        child<QLineEdit>(&dialog, "webStatusPasswordEdit")->clear();
        clickAndWait(&dialog, "copyInvokeCommandButton");
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("curl -fsS 'http://127.0.0.1:7630/agent/v1/ping'"));
        QCOMPARE(env->prompter.boxes.last().title, QStringLiteral("Remote Agent"));
    }

    // Run by a shell as copied, the curl commands reach the agent with its key,
    // whatever quotes and shell characters the key holds.
    void copiedCurlCommandsReachTheAgent()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty())
            QSKIP("curl is not installed");
        // Unless the quoting holds, /bin/sh would end the word at the single quote, expand $HOME
        // or run id, and the agent would get a different key.
        const QString key = QStringLiteral("it's \"$HOME\" `id`");
        Agent agent(key);
        SettingsDialog dialog(AppSettings(), {});
        // The exit code of the copied command run by /bin/sh (-1 when it did not end normally).
        const auto runCopied = [](QByteArray* output) {
            QProcess shell;
            // Created before the start so that a quick exit is not missed.
            QSignalSpy finished(&shell, &QProcess::finished);
            shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QApplication::clipboard()->text()});
            // The agent answers from this thread's event loop, which the spy's wait keeps turning.
            if (!finished.wait(30000) || shell.exitStatus() != QProcess::NormalExit)
                return -1;
            *output = shell.readAllStandardOutput();
            return shell.exitCode();
        };
        QByteArray output;
        typeHosts(&dialog, agent.hostLine(key));
        clickAndWait(&dialog, "copyProbeCommandButton");
        QCOMPARE(runCopied(&output), 0);
        // The 3 comes from kStatusJson, which proves that the reply is the agent's own and not
        // just that curl succeeded.
        QCOMPARE(QJsonDocument::fromJson(output).object().value("summary").toObject().value("monitoredDisks").toInt(), 3);
        clickAndWait(&dialog, "copyInvokeCommandButton");
        QCOMPARE(runCopied(&output), 0);
        // Compared as parsed objects, so spacing and line breaks in the two texts play no part.
        QCOMPARE(QJsonDocument::fromJson(output).object(), QJsonDocument::fromJson(buildAgentPingJson().toUtf8()).object());

        // The counter-test: a wrong key in the same kind of command must fail, or the successes
        // above would say nothing about the key.
        typeHosts(&dialog, agent.hostLine(QStringLiteral("guessed")));
        clickAndWait(&dialog, "copyInvokeCommandButton");
        QCOMPARE(runCopied(&output), 22); // curl -f: the server refused (HTTP 401)
    }
};

// As a Q_OBJECT class in a .cpp file it needs its moc output included after the definition, which
// the next line does.
KESTROVA_TEST_CLASS(SettingsNetworkTest)
#include "test_settingsnetwork.moc"
