#include "app/shell/autostart.h"
#include "app/shell/language.h"
#include "app/shell/unattended.h"
#include "shelltestsupport.h"
#include "support/testregistry.h"

#include <QCoreApplication>
#include <QDir>

using shelltest::exited;

namespace {

// bits: task, taskMonitorOnly, run, runMonitorOnly, service
UnattendedStatus statusOf(int fields)
{
    UnattendedStatus s;
    s.taskRegistered = fields & 1;
    s.taskMonitorOnly = fields & 2;
    s.runEntryPresent = fields & 4;
    s.runEntryMonitorOnly = fields & 8;
    s.serviceInstalled = fields & 16;
    return s;
}

} // namespace

class UnattendedTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readinessAndText_data()
    {
        QTest::addColumn<int>("fields"); // bits: task, taskMonitorOnly, run, runMonitorOnly, service
        QTest::addColumn<bool>("ready");
        QTest::addColumn<QString>("text");
        const QString notReady = QStringLiteral("未就绪：%1。建议点击下方「一键配置无人值守」。");
        const QString ready = QStringLiteral("就绪：%1。计划自测、定时邮件与备份在 Kestrova 监控进程运行时会执行。");
        QTest::newRow("nothing") << 0 << false << notReady.arg("未注册登录计划任务；未启用随 Windows 启动；未安装 KestrovaService / NSSM 服务");
        QTest::newRow("task without monitor-only") << 0b00001 << false
                                                   << notReady.arg("计划任务未使用 --monitor-only；未启用随 Windows 启动；未安装 KestrovaService / NSSM 服务");
        QTest::newRow("run value without monitor-only") << 0b00100 << false
                                                        << notReady.arg("未注册登录计划任务；启动项未使用 --monitor-only；未安装 KestrovaService / NSSM 服务");
        QTest::newRow("task monitor-only") << 0b00011 << true << ready.arg("登录计划任务 (--monitor-only)");
        QTest::newRow("run monitor-only") << 0b01100 << true << ready.arg("随 Windows 启动 (--monitor-only)");
        QTest::newRow("service only") << 0b10000 << true << ready.arg("Windows 服务");
        QTest::newRow("all three") << 0b11111 << true
                                   << ready.arg("登录计划任务 (--monitor-only) + 随 Windows 启动 (--monitor-only) + Windows 服务");
        QTest::newRow("monitor-only flag without entry") << 0b01010 << false
                                                         << notReady.arg("未注册登录计划任务；未启用随 Windows 启动；未安装 KestrovaService / NSSM 服务");
    }
    void readinessAndText()
    {
        QFETCH(int, fields);
        QFETCH(bool, ready);
        QFETCH(QString, text);
        const UnattendedStatus s = statusOf(fields);
        QCOMPARE(s.isReady(), ready);
        QCOMPARE(unattendedStatusText(s), text);
        // The dialog's labels show the same words to a Chinese user.
        QVERIFY(installTranslator(qApp, QStringLiteral("zh_CN")));
        const QString shown = unattendedStatusDisplayText(s);
        QVERIFY(installTranslator(qApp, QStringLiteral("en")));
        QCOMPARE(shown, text);
    }

    void statusInEnglish_data()
    {
        QTest::addColumn<int>("fields");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << 0
                                 << "Not ready: no logon task registered; start with Windows off; KestrovaService / "
                                    "NSSM service not installed. Use \"One-click setup\" below.";
        QTest::newRow("task and run value without monitor-only")
            << 0b00101
            << "Not ready: logon task without --monitor-only; startup entry without --monitor-only; KestrovaService / "
               "NSSM service not installed. Use \"One-click setup\" below.";
        QTest::newRow("all three") << 0b11111
                                   << "Ready: logon task (--monitor-only) + start with Windows (--monitor-only) + "
                                      "Windows service. Scheduled self-tests, status e-mails and backups run while "
                                      "the Kestrova monitor process is running.";
    }
    void statusInEnglish()
    {
        QFETCH(int, fields);
        QFETCH(QString, text);
        const UnattendedStatus s = statusOf(fields);
        QCOMPARE(unattendedStatusDisplayText(s), text);
    }

    void queryFillsEveryField()
    {
        shelltest::ScriptedPorts ports;
        ports.runner->expect(QStringLiteral("schtasks"), exited(0, "TaskName: \\KestrovaBackgroundMonitor\r\n"));
        ports.runner->expect(QStringLiteral("schtasks"), exited(0, "Task To Run: \"C:\\k.exe\" --Monitor-Only\r\n"));
        ports.runner->expect(QStringLiteral("sc"), exited(1060, "FAILED 1060"));
        ports.runner->expect(QStringLiteral("sc"), exited(0, "SERVICE_NAME: Kestrova\r\n"));
        QVERIFY(setStartupEntry(true, false));
        const UnattendedStatus s = queryUnattendedStatus();
        QVERIFY(s.taskRegistered && s.taskMonitorOnly);
        QVERIFY(s.runEntryPresent && !s.runEntryMonitorOnly);
        QVERIFY(s.serviceInstalled);
        QCOMPARE(ports.runner->calls.at(2).arguments, QStringList({"query", "KestrovaService"}));
        QCOMPARE(ports.runner->calls.at(3).arguments, QStringList({"query", "Kestrova"}));
    }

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
    void setupReport_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("taskCreated");
        QTest::addColumn<QString>("report");
        QTest::newRow("zh_CN, task fails") << "zh_CN" << false
                                           << "计划任务：失败 — ERROR: Access is denied.\n启动项：已启用 HKCU Run\\Tolvane (--monitor-only)";
        QTest::newRow("zh_CN, both steps") << "zh_CN" << true
                                           << "计划任务：已注册 KestrovaBackgroundMonitor (--monitor-only)\n启动项：已启用 HKCU Run\\Tolvane (--monitor-only)";
        QTest::newRow("en, task fails") << "en" << false
                                        << "Logon task: failed — ERROR: Access is denied.\nStartup entry: enabled HKCU "
                                           "Run\\Tolvane (--monitor-only)";
        QTest::newRow("en, both steps") << "en" << true
                                        << "Logon task: registered KestrovaBackgroundMonitor (--monitor-only)\nStartup "
                                           "entry: enabled HKCU Run\\Tolvane (--monitor-only)";
    }
    void setupReport()
    {
        QFETCH(QString, language);
        QFETCH(bool, taskCreated);
        QFETCH(QString, report);
        shelltest::ScriptedPorts ports;
        ports.runner->expect(QStringLiteral("schtasks"), taskCreated ? exited(0, "SUCCESS")
                                                                     : exited(1, "", "ERROR: Access is denied."));
        QVERIFY(installTranslator(qApp, language));
        QString written;
        const bool succeeded = setupUnattendedMonitoring(&written);
        QVERIFY(installTranslator(qApp, QStringLiteral("en")));
        QCOMPARE(succeeded, taskCreated);
        QCOMPARE(written, report);
        QVERIFY(startupEntryUsesMonitorOnly()); // the Run value is written whatever the task did
    }

    void serviceScripts()
    {
        const QString program = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
        const QString folder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
        QCOMPARE(nssmServiceScript(true),
                 QStringLiteral("nssm install Kestrova \"%1\" --monitor-only\r\nnssm set Kestrova AppDirectory \"%2\"\r\n"
                                "nssm set Kestrova Start SERVICE_AUTO_START\r\nnssm set Kestrova AppExit Default Restart\r\nnssm start Kestrova")
                     .arg(program, folder));
        QVERIFY(nssmServiceScript(false).startsWith(QStringLiteral("nssm install Kestrova \"%1\" --minimized\r\n").arg(program)));
        QCOMPARE(scServiceScript(),
                 QStringLiteral("sc create KestrovaService binPath= \"%1\\KestrovaService.exe\" start= auto\r\n"
                                "sc description KestrovaService \"Kestrova background monitor (Orq Service-mode analogue)\"\r\n"
                                "sc start KestrovaService")
                     .arg(folder));
        QVERIFY(serviceModeHint().endsWith(QStringLiteral("prefer \"Start with Windows\" or Task Scheduler.")));
    }
};

KESTROVA_TEST_CLASS(UnattendedTest)
#include "test_unattended.moc"
