/*
 * Tests whether the application counts as ready to work unattended, how that verdict is worded in
 * Chinese and English, and how the autostart entry and the systemd unit are written and found
 * again. Wording tests feed hand-built UnattendedStatus values. Query tests script the answers of
 * schtasks and sc, then check the calls that were made, while other tests drive a TaskToolStandIn
 * over a temporary folder. The translator on qApp is shared by the whole process, so a test that
 * switches to Chinese puts English back before it compares anything.
 */
#include "app/shell/autostart.h"
#include "app/shell/language.h"
#include "app/shell/unattended.h"
#include "platform/system/autostartfolder.h"
#include "platform/system/tasktoolstandin.h"
#include "shelltestsupport.h"
#include "support/testregistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using shelltest::exited;

namespace {

// bits: task, taskMonitorOnly, run, runMonitorOnly, service
UnattendedStatus statusOf(int fields)
{
    // The bits are copied independently, so a case can also build contradictory states. For
    // example 0b01010 sets both monitor-only flags while neither the task nor the Run value is
    // present.
    UnattendedStatus s;
    s.taskRegistered = fields & 1;
    s.taskMonitorOnly = fields & 2;
    s.runEntryPresent = fields & 4;
    s.runEntryMonitorOnly = fields & 8;
    s.serviceInstalled = fields & 16;
    return s;
}

} // namespace

// Qt Test runs the private slots as test functions. A slot whose name ends in _data fills the
// table for the slot of the same name, which then runs once per row.
class UnattendedTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows pin the readiness rule: an autostart entry counts when it carries its own
    // monitor-only flag, and the service counts by itself.
    void readinessAndText_data()
    {
        QTest::addColumn<int>("fields"); // bits: task, taskMonitorOnly, run, runMonitorOnly, service
        QTest::addColumn<bool>("ready");
        QTest::addColumn<QString>("text");
        // %1 takes the list of missing parts, joined by a full-width semicolon when there are two.
        const QString notReady = QStringLiteral("未就绪：%1。请使用“集成”页面上的「一键配置」。");
        const QString ready = QStringLiteral("就绪：%1。计划自测、定时邮件与备份在 Kestrova 监控进程运行时会执行。");
        const QString noService = QStringLiteral("未安装 Kestrova 的 systemd 服务 (--service)");
        // The logon task and the Run value are one autostart entry: the text names it once.
        QTest::newRow("nothing") << 0 << false << notReady.arg("未启用登录时启动；" + noService);
        // An entry without the flag is reported differently from having no entry at all, because
        // the user has to change something else.
        QTest::newRow("task without monitor-only") << 0b00001 << false
                                                   << notReady.arg("登录时启动未使用 --monitor-only；" + noService);
        // 0b00100 sets runEntryPresent alone and must give the same sentence as the task in the
        // row above.
        QTest::newRow("run value without monitor-only") << 0b00100 << false
                                                        << notReady.arg("登录时启动未使用 --monitor-only；" + noService);
        QTest::newRow("task monitor-only") << 0b00011 << true << ready.arg("登录时启动 (--monitor-only)");
        // 0b01100 is 4 + 8, the Run value together with its flag, which is enough without the
        // task.
        QTest::newRow("run monitor-only") << 0b01100 << true << ready.arg("登录时启动 (--monitor-only)");
        // Once the service makes the state ready, the text no longer mentions that start at login
        // is off.
        QTest::newRow("service only") << 0b10000 << true << ready.arg("systemd 服务 (--service)");
        // With five bits set the text still has two parts, the autostart entry and the service,
        // joined by " + ".
        QTest::newRow("all three") << 0b11111 << true << ready.arg("登录时启动 (--monitor-only) + systemd 服务 (--service)");
        // Flags 2 and 8 without bits 1 and 4 describe no entry, so the result must equal the
        // "nothing" row.
        QTest::newRow("monitor-only flag without entry") << 0b01010 << false << notReady.arg("未启用登录时启动；" + noService);
    }
    void readinessAndText()
    {
        QFETCH(int, fields);
        QFETCH(bool, ready);
        QFETCH(QString, text);
        const UnattendedStatus s = statusOf(fields);
        QCOMPARE(s.isReady(), ready);
        // This is compared before the zh_CN translator goes in, so the Chinese text has to come
        // out without it.
        QCOMPARE(unattendedStatusText(s), text);
        // The dialog's labels show the same words to a Chinese user.
        QVERIFY(installTranslator(qApp, QStringLiteral("zh_CN")));
        // The text is fetched while Chinese is active and compared after English is back. A
        // failing QCOMPARE leaves the function at once, and comparing earlier would then leave the
        // later tests running in Chinese.
        const QString shown = unattendedStatusDisplayText(s);
        QVERIFY(installTranslator(qApp, QStringLiteral("en")));
        QCOMPARE(shown, text);
    }

    // No translator is installed here, so these rows rely on English being the active language.
    // That is what the switch back to "en" in the other tests protects.
    void statusInEnglish_data()
    {
        QTest::addColumn<int>("fields");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << 0
                                 << "Not ready: start at login off; no Kestrova systemd service (--service) installed. "
                                    "Use \"One-click setup\" on the Integration page.";
        // 0b00101 is 1 + 4: both entries exist and neither has the flag, yet the complaint appears
        // once.
        QTest::newRow("task and run value without monitor-only")
            << 0b00101
            << "Not ready: start at login without --monitor-only; no Kestrova systemd service (--service) installed. "
               "Use \"One-click setup\" on the Integration page.";
        QTest::newRow("all three") << 0b11111
                                   << "Ready: start at login (--monitor-only) + systemd service (--service). Scheduled "
                                      "self-tests, status e-mails and backups run while the Kestrova monitor process is "
                                      "running.";
    }
    void statusInEnglish()
    {
        QFETCH(int, fields);
        QFETCH(QString, text);
        const UnattendedStatus s = statusOf(fields);
        QCOMPARE(unattendedStatusDisplayText(s), text);
    }

    // Follows the longest path of the query: the task is found, its command is listed, the first
    // service name is unknown and the second one is found.
    void queryFillsEveryField()
    {
        shelltest::ScriptedPorts ports;
        ports.runner->expect(QStringLiteral("schtasks"), exited(0, "TaskName: \\KestrovaBackgroundMonitor\r\n"));
        // The flag is spelled in mixed case on purpose; taskMonitorOnly must still become true, so
        // the match may not depend on case.
        ports.runner->expect(QStringLiteral("schtasks"), exited(0, "Task To Run: \"C:\\k.exe\" --Monitor-Only\r\n"));
        // 1060 is the Windows code for a service that does not exist. It makes the query go on to
        // the second service name.
        ports.runner->expect(QStringLiteral("sc"), exited(1060, "FAILED 1060"));
        ports.runner->expect(QStringLiteral("sc"), exited(0, "SERVICE_NAME: Kestrova\r\n"));
        // Writes the startup entry without monitor-only, so the Run fields differ from the task
        // fields and a mix-up between the two pairs would show.
        QVERIFY(setStartupEntry(true, false));
        const UnattendedStatus s = queryUnattendedStatus();
        QVERIFY(s.taskRegistered && s.taskMonitorOnly);
        QVERIFY(s.runEntryPresent && !s.runEntryMonitorOnly);
        QVERIFY(s.serviceInstalled);
        // Calls 0 and 1 were the two schtasks queries, so the service queries sit at 2 and 3, in
        // the order in which the names are tried.
        QCOMPARE(ports.runner->calls.at(2).arguments, QStringList({"query", "KestrovaService"}));
        QCOMPARE(ports.runner->calls.at(3).arguments, QStringList({"query", "Kestrova"}));
    }

    // Covers the short path: a failed task query leaves both task fields false, and a hit on the
    // first service name ends the search.
    void missingTaskSkipsTheCommandLookup()
    {
        shelltest::ScriptedPorts ports;
        ports.runner->expect(QStringLiteral("schtasks"), exited(1, "", "ERROR: The system cannot find the file specified."));
        ports.runner->expect(QStringLiteral("sc"), exited(0, "SERVICE_NAME: KestrovaService\r\n"));
        const UnattendedStatus s = queryUnattendedStatus();
        QVERIFY(!s.taskRegistered && !s.taskMonitorOnly && s.serviceInstalled);
        QCOMPARE(ports.runner->calls.size(), 2); // no listing query, no second service query
    }

    // The report is written in Chinese; an English user reads it from the English catalogue.
    // One step: "Start at login" with --monitor-only is the one autostart entry.
    void setupReport_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("report"); // %1: the entry's path
        QTest::newRow("zh_CN") << "zh_CN" << true << "登录时启动：已写入自启动项 %1 (--monitor-only)";
        QTest::newRow("zh_CN, refused") << "zh_CN" << false << "登录时启动：失败 — 无法更新登录自启动项 %1。";
        QTest::newRow("en") << "en" << true << "Start at login: autostart entry %1 written (--monitor-only)";
        QTest::newRow("en, refused") << "en" << false << "Start at login: failed — Cannot update the login autostart entry %1.";
    }
    void setupReport()
    {
        QFETCH(QString, language);
        QFETCH(bool, writable);
        QFETCH(QString, report);
        shelltest::ScriptedPorts ports;
        if (!writable) { // a file where the autostart folder should be
            // Opening creates the file, and it stays there when blocker goes out of scope. If a
            // folder already existed at this path the open would fail and QVERIFY would stop the
            // test, so the refused case cannot pass by accident.
            QFile blocker(QFileInfo(autostartEntryPath()).path());
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        QVERIFY(installTranslator(qApp, language));
        QString written;
        // The report takes the language that is active during this call, so the translator must be
        // in place before it and may be switched back right after it.
        const bool succeeded = setupUnattendedMonitoring(&written);
        QVERIFY(installTranslator(qApp, QStringLiteral("en")));
        // The writable column doubles as the expected return value, and below as the expected
        // state of the entry: a refused write must not leave an entry that counts as monitor-only.
        QCOMPARE(succeeded, writable);
        QCOMPARE(written, report.arg(autostartEntryPath()));
        QCOMPARE(startupEntryUsesMonitorOnly(), writable);
        QVERIFY(ports.runner->calls.isEmpty()); // no second entry through the task tool
    }

    // The Integration page's write and remove buttons show what happened to the entry
    // in the window's language.
    void entryBoxesInTheUsersLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("answers"); // written, removed, nothing to remove; %1: the entry's path
        QTest::newRow("en") << "en"
                            << QStringList{"Autostart entry written: %1\n", "Autostart entry removed: %1\n",
                                           "No autostart entry at %1.\n"};
        QTest::newRow("zh_CN") << "zh_CN"
                               << QStringList{"已写入自启动项：%1\n", "已删除自启动项：%1\n", "%1 处没有自启动项。\n"};
    }
    void entryBoxesInTheUsersLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, answers);
        QTemporaryDir dir;
        // The autostart subfolder does not exist yet, so the first /Create also has to cope with a
        // missing folder.
        auto tasks = std::make_shared<platform::AutostartFolder>(dir.filePath(QStringLiteral("autostart")));
        platform::TaskToolStandIn standIn(tasks, {dir.path()});
        const QString entry = tasks->entryPath(QLatin1String(platform::kProgramAutostartEntry));
        QVERIFY(installTranslator(qApp, language));
        // Returns what a user would be shown: standard output after exit code 0, otherwise
        // standard error.
        const auto answer = [&standIn](const QStringList& arguments) {
            const platform::ProcessResult r = standIn.run(QStringLiteral("schtasks"), arguments, 8000);
            return QString::fromUtf8(r.exitCode == 0 ? r.standardOutput : r.standardError);
        };
        const QStringList remove = {"/Delete", "/TN", "KestrovaBackgroundMonitor", "/F"};
        // A braced list is evaluated from left to right, so this creates the entry, removes it,
        // and then tries to remove it again when nothing is left. The three answers line up with
        // the columns of the table.
        const QStringList shown = {answer({"/Create", "/TN", "KestrovaBackgroundMonitor", "/TR", "/opt/kestrova", "/F"}),
                                   answer(remove), answer(remove)};
        QVERIFY(installTranslator(qApp, QStringLiteral("en")));
        for (int i = 0; i < answers.size(); ++i)
            QCOMPARE(shown.at(i), answers.at(i).arg(entry));
    }

    // The service is Kestrova's own --service mode as a systemd system unit named
    // "Kestrova", which the readiness check looks for.
    void serviceScripts()
    {
        const QString program = QCoreApplication::applicationFilePath();
        // The quoted 'EOF' keeps the shell from expanding anything inside the unit text. The
        // expected script holds the path unescaped, so the comparison suits a test binary whose
        // path has no quote, backslash, dollar or percent sign.
        QCOMPARE(serviceInstallScript(),
                 QStringLiteral("sudo tee /etc/systemd/system/Kestrova.service >/dev/null <<'EOF'\n[Unit]\n"
                                "Description=Kestrova background monitor\n\n[Service]\nExecStart=\"%1\" --service\n"
                                "Restart=on-failure\n\n[Install]\nWantedBy=multi-user.target\nEOF\n"
                                "sudo systemctl daemon-reload\nsudo systemctl enable --now Kestrova.service")
                     .arg(program));
        // The unit is stopped and disabled while its file still exists, and the reload comes last
        // so that systemd drops the deleted unit.
        QCOMPARE(serviceRemoveScript(), QStringLiteral("sudo systemctl disable --now Kestrova.service\n"
                                                       "sudo rm /etc/systemd/system/Kestrova.service\n"
                                                       "sudo systemctl daemon-reload"));
        QVERIFY(serviceModeHint().endsWith(QStringLiteral("prefer \"Start at login\".")));
    }

    // What the install script writes is the unit the stand-in's service query finds.
    void installedServiceCountsAsReady()
    {
        QTemporaryDir units;
        auto tasks = std::make_shared<platform::AutostartFolder>(units.filePath(QStringLiteral("autostart")));
        platform::TaskToolStandIn standIn(tasks, {units.path()});
        // Asked before the unit file exists, this shows that the later 0 is caused by the file and
        // not by something installed on the machine.
        QCOMPARE(standIn.run(QStringLiteral("sc"), {QStringLiteral("query"), QStringLiteral("Kestrova")}, 8000).exitCode, 1060);
        const QString script = serviceInstallScript();
        // Split at spaces, the script begins "sudo", "tee", path, so field 2 is the file that the
        // script writes.
        const QString unitPath = script.section(QLatin1Char(' '), 2, 2);
        QCOMPARE(unitPath, QStringLiteral("/etc/systemd/system/Kestrova.service"));
        // Keeps the file name from the script but places it in the temporary folder. Renaming the
        // unit in the script alone would therefore make the last query fail.
        QFile unit(units.filePath(QFileInfo(unitPath).fileName()));
        // The file stays empty, since the query has to succeed on the presence of the unit and not
        // on its content.
        QVERIFY(unit.open(QIODevice::WriteOnly));
        unit.close();
        QCOMPARE(standIn.run(QStringLiteral("sc"), {QStringLiteral("query"), QStringLiteral("Kestrova")}, 8000).exitCode, 0);
    }

    // A program path with the characters systemd and the here-document treat
    // specially stays one ExecStart word, and cannot end the unit early.
    void serviceUnitQuotesTheProgramPath()
    {
        // The path combines a quote, a percent sign, a dollar sign, a backslash and a line break
        // followed by EOF.
        const QString script = serviceInstallScriptFor(QStringLiteral("/opt/my \"k\" 100% $HOME\\x\nEOF"));
        // Quote and backslash gain a backslash, % and $ are doubled, and the line break becomes
        // the two characters \n, which keeps ExecStart on one line.
        QVERIFY2(script.contains(QStringLiteral("\nExecStart=\"/opt/my \\\"k\\\" 100%% $$HOME\\\\x\\nEOF\" --service\n")),
                 qPrintable(script));
        // The one match is the real end of the here-document; the EOF from the path no longer
        // starts a line.
        QCOMPARE(script.count(QStringLiteral("\nEOF\n")), 1);
    }
};

// The .moc include has to follow the class, because a Q_OBJECT class defined in a .cpp file needs
// its generated code in the same translation unit.
KESTROVA_TEST_CLASS(UnattendedTest)
#include "test_unattended.moc"
