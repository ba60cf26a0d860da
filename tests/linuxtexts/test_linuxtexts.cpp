// What the window says on Linux, in English and Chinese: every settings page (with the
// boxes and texts its Integration buttons give), the About box, the start-up messages,
// the detail pages and the status window, the live performance page for each simulated
// drive, the alert texts, the command line's help and modes and the status server's
// help and features documents name no Windows mechanism, no other product and no file
// that does not exist, except where a kept key, route or field must (the table below).
#include "app/history/historydatabase.h"
#include "app/shell/language.h"
#include "app/shell/modeswitches.h"
#include "app/shell/startup.h"
#include "disk/diskprobe.h"
#include "disk/displaynames.h"
#include "disk/healthscorer.h"
#include "disk/localizedstrings.h"
#include "disk/smartreader.h"
#include "mainwindow/documents/statusdocuments.h"
#include "mainwindow/diskmenu/diskcontextmenu.h"
#include "mainwindow/kestrova.h"
#include "mainwindow/windowalertchannels.h"
#include "mainwindow/windowports.h"
#include "platform/backend.h"
#include "platform/desktop/devicechangemonitor.h"
#include "platform/desktop/globalhotkeys.h"
#include "platform/system/systemports.h"
#include "services/alerts/alertmanager.h"
#include "services/alerts/alerttypes.h"
#include "services/alerts/windowsdiskeventmonitor.h"
#include "services/email/emailtemplatebuilder.h"
#include "services/monitoring/cyclealerts.h"
#include "settings/settingsdialog.h"
#include "support/scriptedprompter.h"
#include "support/simdrives.h"
#include "support/tempsettingsstore.h"
#include "support/testregistry.h"
#include "views/disklistitemwidget.h"
#include "views/diskperformancetabwidget.h"
#include "views/statuswindowdialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCommandLineParser>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTabWidget>
#include <QTextStream>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWidgetAction>

namespace {

// A line the kernel writes when a disk fails a request (its /dev/kmsg message).
const char kKernelLine[] = "I/O error, dev sdc, sector 1953523584 op 0x1:(WRITE) flags 0x800 phys_seg 1 prio class 2";

// The names of Windows mechanisms a Linux user must not be told about, another
// product's name, and references to files this program does not have (it ships no
// "docs/" folder and no PowerShell scripts); matched in any letter case.
const char* const kWindowsWords[] = {"Windows", "Explorer", "PowerShell", "NSSM", "PhysicalDrive", "WMI", "PDH",
                                     "Administrator", "Admin", "logon", "Task Scheduler", "state=",
                                     "RegisterTaskDefinition", "0x80004005", "Logical drives", "Orq", ".ps1", "docs/",
                                     // the same in the Chinese window: logon/scheduled task, administrator,
                                     // logical drives, Task Scheduler
                                     "登录任务", "计划任务", "管理员", "逻辑驱动器", "任务计划程序"};

// Where such a name may stay: a text holding `within` may carry `word`.
struct AllowedOccurrence {
    const char* word;
    const char* within;
    const char* reason;
};
const AllowedOccurrence kAllowed[] = {
    {"WMI", "/wmi/status.xml",
     "a route of the status server that peers and scripts call; it is kept, and only named, never described"},
    {"Windows", "Windows System log: [disk] Event ID 51 (record 7)",
     "an alert text written by an earlier version and kept in the user's history as it was stored"},
    {"Orq", "\"orqParityDoc\":\"/help.html\"",
     "a member name of the features document that scripts read; kept, its value points at the help page"},
    {"Windows", "\"windowsDiskEventLog\":", "a member name of the features document that scripts read; kept"},
    {"WMI", "\"nativeWmiProvider\":", "member names of the features document that scripts read; kept"},
    {"Explorer", "\"explorerDriveIcons\":", "a member name of the features document that scripts read; kept"},
    {"Admin", "<code>host</code> \u2014 monitorOnly, adminElevated,",
     "a member name of the status documents, listed by the help page"},
    {"Admin", "sudo setcap cap_sys_rawio,cap_sys_admin+ep ",
     "the Linux capability's own name, in the command that grants it"},
};

struct ShownText {
    QString where;
    QString text;
};

bool allowed(const char* word, const QString& text)
{
    for (const AllowedOccurrence& a : kAllowed)
        if (qstrcmp(a.word, word) == 0 && text.contains(QString::fromUtf8(a.within)))
            return true;
    return false;
}

// Each Windows word in a shown text that the table does not allow, as "where: word in «text»".
QStringList windowsWordsIn(const QList<ShownText>& texts)
{
    QStringList found;
    for (const ShownText& shown : texts) {
        for (const char* word : kWindowsWords) {
            if (shown.text.contains(QString::fromUtf8(word), Qt::CaseInsensitive) && !allowed(word, shown.text))
                found << QStringLiteral("%1: %2 in «%3»").arg(shown.where, QString::fromUtf8(word), shown.text);
        }
    }
    return found;
}

void add(QList<ShownText>& texts, const QString& where, const QString& text)
{
    if (!text.trimmed().isEmpty())
        texts << ShownText{where, text};
}

// Every text a widget tree shows or offers: captions, labels, tool tips,
// placeholders, list, combo and table entries, headers and suffixes.
QList<ShownText> widgetTexts(QWidget* root, const QString& where)
{
    QList<ShownText> texts;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : std::as_const(widgets)) {
        const QString place = where + QLatin1Char('/') + (w->objectName().isEmpty() ? QLatin1String(w->metaObject()->className()) : w->objectName());
        add(texts, place, w->windowTitle());
        add(texts, place, w->toolTip());
        if (auto* label = qobject_cast<QLabel*>(w))
            add(texts, place, label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            add(texts, place, button->text());
        if (auto* group = qobject_cast<QGroupBox*>(w))
            add(texts, place, group->title());
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            add(texts, place, edit->placeholderText());
        if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) {
            add(texts, place, edit->placeholderText());
            add(texts, place, edit->toPlainText());
        }
        if (auto* spin = qobject_cast<QSpinBox*>(w))
            add(texts, place, spin->suffix());
        if (auto* combo = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i)
                add(texts, place, combo->itemText(i));
        if (auto* list = qobject_cast<QListWidget*>(w))
            for (int i = 0; i < list->count(); ++i)
                add(texts, place, list->item(i)->text());
        if (auto* table = qobject_cast<QTableWidget*>(w)) {
            for (int c = 0; c < table->columnCount(); ++c)
                if (QTableWidgetItem* header = table->horizontalHeaderItem(c))
                    add(texts, place, header->text());
            for (int r = 0; r < table->rowCount(); ++r)
                for (int c = 0; c < table->columnCount(); ++c)
                    if (QTableWidgetItem* item = table->item(r, c))
                        add(texts, place, item->text());
        }
        if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                for (int c = 0; c < tree->columnCount(); ++c)
                    add(texts, place, (*it)->text(c));
        }
        for (QAction* action : w->actions()) {
            add(texts, place, action->text());
            add(texts, place, action->toolTip());
        }
    }
    return texts;
}

QList<ShownText> boxTexts(const ScriptedPrompter& prompter, const QString& where)
{
    QList<ShownText> texts;
    for (const QList<MessageBoxRequest>* shown : {&prompter.boxes, &prompter.openedBoxes})
        for (const MessageBoxRequest& box : *shown) {
            add(texts, where, box.title);
            add(texts, where, box.text);
        }
    for (const FileDialogRequest& picker : prompter.fileDialogs) {
        add(texts, where, picker.caption);
        add(texts, where, picker.filter);
    }
    return texts;
}

// The six simulated drives as a scan leaves them: identity, SMART and health.
QList<DiskInfo> scannedDisks()
{
    QList<DiskInfo> disks = enumeratePhysicalDisks();
    for (DiskInfo& disk : disks) {
        readSmart(disk);
        HealthScorer::evaluate(disk);
    }
    return disks;
}

// The alerts of one poll of the kernel-log watcher that finds the kernel's line
// (kKernelLine, an I/O error on sdc) after its baseline.
QList<AlertRecord> kernelLogAlerts()
{
    auto log = std::make_shared<platform::SimSystemLog>();
    log->append({1, 7036, QStringLiteral("kernel"), 1700000000, QString()});
    WindowsDiskEventMonitor watcher(nullptr, log);
    watcher.enabled = true;
    if (!watcher.captureBaseline())
        return {};
    log->append({2, 51, QStringLiteral("disk sdc"), 1700000060, QLatin1String(kKernelLine)});
    QList<WindowsDiskEventRecord> events;
    QObject::connect(&watcher, &WindowsDiskEventMonitor::eventsDetected,
                     [&events](const QList<WindowsDiskEventRecord>& found) { events += found; });
    watcher.poll();
    return windowsDiskEventAlerts(events, QDateTime::currentDateTime());
}

bool holds(const QList<ShownText>& texts, const QString& text)
{
    return std::any_of(texts.cbegin(), texts.cend(), [&text](const ShownText& t) { return t.text == text; });
}

class NoHotKeys : public platform::GlobalHotKeys {
public:
    bool registerHotKey(int, Qt::KeyboardModifiers, int) override { return true; }
    void unregisterHotKey(int) override {}
};

} // namespace

// The window's scan state, to let its first scan end, and its detail pages.
class KestrovaTestAccess {
public:
    static bool scanInProgress(const Kestrova& window) { return window.scanInProgress; }
    static void showPage(Kestrova& window, QWidget* page) { window.onShowTabRequested(page); }
    static QString statusHtml(Kestrova& window) { return window.buildStatusHtml(); }
};

namespace {

// The languages of the window.
void addLanguages()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "en";
    QTest::newRow("Chinese") << "zh_CN";
}

// The translator of a test's language, and English again afterwards.
class ScopedLanguage {
public:
    explicit ScopedLanguage(const QString& code) { ok = installTranslator(qApp, code); }
    ~ScopedLanguage() { installTranslator(qApp, QStringLiteral("en")); }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;
    bool ok = false;
};

} // namespace

class LinuxTextsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TempStore> store;
    std::unique_ptr<QTemporaryDir> data;  // the history database's, for the whole run
    std::unique_ptr<QTemporaryDir> state; // the simulated system's (autostart entries, units), per test
    std::unique_ptr<ScriptedPrompter> prompter;

    void usePrivileges(bool elevated)
    {
        auto ports = platform::createSystemPorts(QStringLiteral("sim"), state->path());
        ports.privileges = std::make_shared<platform::FixedPrivilegeCheck>(elevated);
        platform::installSystemPorts(ports);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The history database is opened once per process and stays open: its folder outlives every test.
        data = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", data->path().toLocal8Bit());
        platform::installBackend(platform::createBackend(QStringLiteral("sim"), testsupport::driveFixtureDir()));
        QVERIFY(installTranslator(qApp, QStringLiteral("en")));
    }
    void cleanupTestCase() { platform::installBackend(nullptr); }

    void init()
    {
        store = std::make_unique<testsupport::TempStore>();
        state = std::make_unique<QTemporaryDir>();
        usePrivileges(true);
        prompter = std::make_unique<ScriptedPrompter>();
        WindowPorts ports;
        ports.makeHotKeys = [] { return std::unique_ptr<platform::GlobalHotKeys>(new NoHotKeys); };
        ports.makeDeviceMonitor = [] { return std::make_unique<platform::DeviceChangeMonitor>(); };
        ports.singleShot = [](int, QObject*, std::function<void()>) {};
        ports.systemTrayAvailable = [] { return false; };
        ports.attended = [] { return true; };
        installWindowPorts(std::move(ports));
    }
    void cleanup()
    {
        resetWindowPorts();
        prompter.reset();
        store.reset();
        state.reset();
    }

    // Every page as it opens, and what its Integration buttons copy and say.
    void settingsPages_data() { addLanguages(); }
    void settingsPages()
    {
        QFETCH(QString, language);
        const ScopedLanguage translated(language);
        QVERIFY(translated.ok);
        SettingsDialog dialog(AppSettings(), scannedDisks());
        QList<ShownText> texts = widgetTexts(&dialog, QStringLiteral("settings"));
        // Pages from the first to the last are in: the walk reaches them all.
        for (const char* page : {"Hard Disk Drives", "Hard Disk Control", "Integration", "Send Test Report"})
            QVERIFY2(holds(texts, QCoreApplication::translate("SettingsDialog", page)), page);
        QVERIFY(holds(texts, QCoreApplication::translate("SettingsDialog", "Show drive health status icons in the file manager")));
        prompter->answerButton(QMessageBox::Yes); // the one-click set-up goes ahead
        dialog.findChild<QAbstractButton*>(QStringLiteral("oneClickSetupButton"))->click();
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
            const QString name = button->objectName();
            // Every action that stays on this machine; the network tests are left out.
            const bool offline = name.startsWith(QLatin1String("copy")) || name.startsWith(QLatin1String("browse"))
                || name.contains(QLatin1String("Task")) || name == QLatin1String("spinDownNowButton");
            if (!offline || !button->isEnabled())
                continue;
            if (name == QLatin1String("exportTaskEntryButton"))
                prompter->answerFile(state->filePath(QStringLiteral("entry.desktop")));
            button->click();
            add(texts, QStringLiteral("clipboard after ") + name, QApplication::clipboard()->text());
        }
        texts += widgetTexts(&dialog, QStringLiteral("settings after the actions"));
        texts += boxTexts(*prompter, QStringLiteral("settings boxes"));
        for (const char* title : {"Unattended monitoring", "Autostart entry", "Launch command", "systemd service",
                                  "Monitoring probe", "Remote Agent", "Hard Disk Control"})
            QVERIFY2(holds(texts, QCoreApplication::translate("SettingsDialog", title)), title);
        const QStringList found = windowsWordsIn(texts);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // The drive-icon switch does nothing on Linux: disabled, with its note, and its
    // stored value goes back as it was.
    void driveIconSwitchIsDisabled_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("stored on") << true;
        QTest::newRow("stored off") << false;
    }
    void driveIconSwitchIsDisabled()
    {
        QFETCH(bool, stored);
        AppSettings settings;
        settings.driveHealthIcons = stored;
        SettingsDialog dialog(settings, {});
        auto* icons = dialog.findChild<QAbstractButton*>(QStringLiteral("explorerIconsCheck"));
        QVERIFY(icons);
        QVERIFY(!icons->isEnabled());
        QCOMPARE(icons->isChecked(), stored);
        auto* note = dialog.findChild<QLabel*>(QStringLiteral("explorerIconsCheckNote"));
        QVERIFY(note);
        QVERIFY(note->text().startsWith(QStringLiteral("No counterpart on Linux")));
        QCOMPARE(dialog.settings().driveHealthIcons, stored);
    }

    // The About box and the window around it, run as root and without raw disk access:
    // the start-up boxes, the menus, every detail page of the first disk and the
    // status window.
    void aboutBoxAndStartUp_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("elevated");
        QTest::newRow("English, root") << "en" << true;
        QTest::newRow("English, no raw disk access") << "en" << false;
        QTest::newRow("Chinese, root") << "zh_CN" << true;
        QTest::newRow("Chinese, no raw disk access") << "zh_CN" << false;
    }
    void aboutBoxAndStartUp()
    {
        QFETCH(QString, language);
        QFETCH(bool, elevated);
        const ScopedLanguage translated(language);
        QVERIFY(translated.ok);
        usePrivileges(elevated);
        auto window = std::make_unique<Kestrova>();
        QVERIFY(QTest::qWaitFor([&] { return !KestrovaTestAccess::scanInProgress(*window); }, 10000));
        QList<ShownText> texts;
        add(texts, QStringLiteral("status bar"), window->statusBar()->currentMessage());
        window->findChild<QAction*>(QStringLiteral("actionAbout"))->trigger();
        QVERIFY(std::any_of(prompter->boxes.cbegin(), prompter->boxes.cend(), [](const MessageBoxRequest& b) { return b.about; }));
        // Without raw disk access the start says how to get SMART data on Linux, in a box
        // that opens once the window is on the screen and waits for nobody.
        window->showOnStartup();
        const auto rootBoxShown = [&] {
            return std::any_of(prompter->openedBoxes.cbegin(), prompter->openedBoxes.cend(), [](const MessageBoxRequest& b) {
                return b.text.contains(QLatin1String("sudo setcap cap_sys_rawio,cap_sys_admin+ep "));
            });
        };
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_COMPARE(rootBoxShown(), !elevated);
        texts += boxTexts(*prompter, QStringLiteral("boxes"));
        for (QAction* action : window->findChildren<QAction*>())
            add(texts, QStringLiteral("menu"), action->text());
        QVERIFY(holds(texts, QCoreApplication::translate("KestrovaClass", "Start at Login")));

        auto* pages = window->findChild<QTabWidget*>(QStringLiteral("detailTabs"));
        QVERIFY(pages);
        for (int i = 0; i < pages->count(); ++i)
            KestrovaTestAccess::showPage(*window, pages->widget(i));
        texts += widgetTexts(window.get(), QStringLiteral("window"));
        QVERIFY(holds(texts, QCoreApplication::translate("Kestrova", "分区"))); // the Information page's partitions
        QMetaObject::invokeMethod(window.get(), "onShowStatusWindowTriggered");
        auto* status = window->findChild<StatusWindowDialog*>();
        QVERIFY(status);
        texts += widgetTexts(status, QStringLiteral("status window"));

        const QStringList found = windowsWordsIn(texts);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // The command line: the help names every option, and the autostart modes speak of
    // the login's autostart entry, also when its folder is refused.
    void commandLine()
    {
        QCommandLineParser parser;
        describeOptions(parser);
        const QString help = parser.helpText();
        for (const char* option : {"--help", "--version", "-m, --minimized", "--monitor-only", "--install-autostart",
                                   "--uninstall-autostart", "--query-autostart", "--service"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
        QList<ShownText> texts{{QStringLiteral("--help"), help}};

        QString lines;
        QTextStream out(&lines);
        platform::AutostartFolder autostart(state->filePath(QStringLiteral("autostart")));
        installLogonAutostart(QStringLiteral("/opt/kestrova/kestrova"), autostart, out);
        queryLogonAutostart(autostart, out);
        uninstallLogonAutostart(autostart, out);
        QFile blocker(state->filePath(QStringLiteral("refused")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        platform::AutostartFolder refused(blocker.fileName() + QStringLiteral("/autostart"));
        QCOMPARE(installLogonAutostart(QStringLiteral("/opt/kestrova/kestrova"), refused, out), 1);
        out.flush();
        for (const QString& line : lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            add(texts, QStringLiteral("autostart mode"), line);
        QCOMPARE(texts.size(), 5);
        const QStringList found = windowsWordsIn(texts);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // The status server's help page and features document point at what this program
    // serves, not at scripts or documents it does not have.
    void statusServerDocuments()
    {
        const QList<ShownText> texts = {{QStringLiteral("/help.html"), apiHelpPage(7630)},
                                        {QStringLiteral("/features.json"), featuresDocument()}};
        const QStringList found = windowsWordsIn(texts);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // The live performance page of each simulated drive names Linux volumes and
    // /proc/diskstats.
    void performancePage()
    {
        QList<ShownText> texts;
        for (const DiskInfo& disk : scannedDisks()) {
            DiskPerformanceTabWidget tab;
            QVERIFY(tab.setDisk(disk));
            texts += widgetTexts(&tab, QStringLiteral("performance of disk %1").arg(disk.index));
            QVERIFY2(tab.description().contains(QStringLiteral("Source: /proc/diskstats, instance: %1 ").arg(disk.index)),
                     qPrintable(tab.description()));
        }
        const QStringList found = windowsWordsIn(texts);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // The alert texts: every alert type's name, what the rules raise for the
    // simulated drives (then worse), drives coming and going, and the kernel-log alert.
    void alertTexts()
    {
        QList<ShownText> texts;
        for (const QString& type : {AlertTypes::predictFailure, AlertTypes::temperature, AlertTypes::healthScore,
                                    AlertTypes::healthDrop, AlertTypes::reallocatedSectors, AlertTypes::pendingSectors,
                                    AlertTypes::uncorrectableSectors, AlertTypes::driveConnected,
                                    AlertTypes::driveDisconnected, AlertTypes::windowsDiskEvent})
            add(texts, QStringLiteral("alert type"), LocalizedStrings::alertTypeText(type));

        const QList<DiskInfo> disks = scannedDisks();
        AlertConfig config;
        QList<AlertRecord> alerts = AlertManager::evaluate(config, disks, {});
        QList<DiskInfo> worse = disks;
        for (DiskInfo& disk : worse) {
            disk.healthScore = qMax(0, disk.healthScore - 40);
            disk.reallocatedSectors += 8;
            disk.pendingSectors += 2;
            disk.uncorrectableSectors += 1;
            disk.temperatureC = 72;
            disk.predictFailure = true;
        }
        alerts += AlertManager::evaluate(config, worse, AlertManager::nextPreviousStates({}, disks));
        DiskInfo nameless = disks.last();
        nameless.model.clear();
        alerts += driveChangeAlerts(AlertManager::nextPreviousStates({}, disks), {nameless}, true, true, QDateTime::currentDateTime());

        const QList<AlertRecord> kernel = kernelLogAlerts();
        QCOMPARE(kernel.size(), 1);
        QCOMPARE(kernel.first().message, QStringLiteral("Kernel log: ") + QLatin1String(kKernelLine));
        alerts += kernel;

        // An alert an earlier version stored stays as it was (the table allows it).
        AlertRecord stored;
        stored.message = QStringLiteral("Windows System log: [disk] Event ID 51 (record 7)");
        alerts << stored;
        QVERIFY(alerts.size() > 20);
        for (const AlertRecord& alert : std::as_const(alerts))
            add(texts, QStringLiteral("alert ") + alert.alertType, alert.message);
        const QStringList found = windowsWordsIn(texts);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // A kernel-log alert says what the kernel said, the device named in its line; the
    // program's own words around it (the box, the e-mail) are in the window's language.
    void kernelLogAlertInBothLanguages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("en");
        QTest::newRow("Chinese") << QStringLiteral("zh_CN");
    }
    void kernelLogAlertInBothLanguages()
    {
        QFETCH(QString, language);
        const auto restore = qScopeGuard([] { installTranslator(qApp, QStringLiteral("en")); });
        QVERIFY(installTranslator(qApp, language));
        const QList<AlertRecord> alerts = kernelLogAlerts();
        QCOMPARE(alerts.size(), 1);
        const QString message = alerts.first().message;
        QVERIFY2(message.endsWith(QLatin1String(kKernelLine)), qPrintable(message));
        QVERIFY2(!message.contains(QLatin1String("Event ID")) && !message.contains(QLatin1String("record")),
                 qPrintable(message));
        const QString ownWords = message.chopped(int(qstrlen(kKernelLine)));
        const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
        if (language == QLatin1String("en"))
            QCOMPARE(ownWords, QStringLiteral("Kernel log: "));
        else
            QVERIFY2(chinese.match(ownWords).hasMatch() && !ownWords.contains(QLatin1String("Kernel")), qPrintable(ownWords));

        // The box and the e-mail carry the line with the program's words in the same language.
        const MessageBoxRequest box = alertPopupRequest(alerts.first(), true, false);
        QCOMPARE(box.text, message);
        const EmailBody mail = EmailTemplateBuilder::buildAlertEmail(alerts.first());
        QVERIFY(mail.html.contains(QLatin1String(kKernelLine)));
        const QString typeName = LocalizedStrings::alertTypeText(alerts.first().alertType);
        QVERIFY(mail.html.contains(typeName));
        if (language != QLatin1String("en")) {
            QVERIFY2(chinese.match(box.title).hasMatch(), qPrintable(box.title));
            QVERIFY2(chinese.match(typeName).hasMatch(), qPrintable(typeName));
        }
        QList<ShownText> texts;
        add(texts, QStringLiteral("alert box"), box.title + QLatin1Char('\n') + box.text);
        add(texts, QStringLiteral("alert e-mail"), mail.html);
        const QStringList found = windowsWordsIn(texts);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // Secure erase is not offered where it cannot run: on an NVMe drive the menu entry
    // is disabled and says why; a SATA disk without mounted volumes keeps it.
    void secureEraseOnlyWhereItRuns()
    {
        int nvmeDisks = 0;
        for (const DiskInfo& disk : scannedDisks()) {
            QMenu menu;
            const DiskContextMenuActions actions = fillDiskContextMenu(&menu, disk);
            if (disk.index == 1) { // the SATA SSD, no volume mounted
                QVERIFY(actions.secureErase->isEnabled());
                QVERIFY(!actions.secureEraseNote);
            }
            if (disk.busType != BusNvme)
                continue;
            ++nvmeDisks;
            QVERIFY(!actions.secureErase->isEnabled());
            const QString reason = actions.secureErase->toolTip();
            QVERIFY2(reason.contains(QLatin1String("NVMe")) && !reason.contains(QLatin1String("not implemented")),
                     qPrintable(reason));
            QVERIFY(menu.toolTipsVisible());
            QVERIFY(actions.secureEraseNote);
            auto* note = qobject_cast<QLabel*>(static_cast<QWidgetAction*>(actions.secureEraseNote)->defaultWidget());
            QVERIFY(note);
            QCOMPARE(note->text(), reason);
            QList<ShownText> texts;
            add(texts, QStringLiteral("disk menu"), reason);
            QVERIFY(windowsWordsIn(texts).isEmpty());
        }
        QCOMPARE(nvmeDisks, 2);
    }

    // Where the window names a disk for people, Linux users read its device name.
    void disksGoByTheirDeviceNames()
    {
        auto window = std::make_unique<Kestrova>();
        QVERIFY(QTest::qWaitFor([&] { return !KestrovaTestAccess::scanInProgress(*window); }, 10000));
        auto* list = window->findChild<QListWidget*>(QStringLiteral("diskListWidget"));
        QVERIFY(list && list->count() > 0);
        const QList<DiskInfo> disks = scannedDisks();
        for (int row = 0; row < list->count(); ++row) {
            auto* widget = static_cast<DiskListItemWidget*>(list->itemWidget(list->item(row)));
            const DiskInfo& disk = disks.at(list->item(row)->data(Qt::UserRole).toInt());
            const QString device = deviceName(disk.deviceNode);
            QVERIFY(!device.isEmpty());
            QVERIFY2(widget->detailLabel()->text().endsWith(device), qPrintable(widget->detailLabel()->text()));
        }
        list->setCurrentRow(0);
        const DiskInfo& first = disks.at(list->item(0)->data(Qt::UserRole).toInt());
        QVERIFY2(window->windowTitle().startsWith(deviceName(first.deviceNode) + QLatin1Char(' ')),
                 qPrintable(window->windowTitle()));
        QVERIFY(KestrovaTestAccess::statusHtml(*window).contains(QStringLiteral("<td>%1</td>").arg(deviceName(first.deviceNode))));
    }

    // The check itself: a Windows word outside the table is found, in any letter case.
    void checkFindsWhatIsNotAllowed()
    {
        const QList<ShownText> texts = {{"a", "Requires administrator rights."},
                                        {"b", "Copy PowerShell JSON probe command"},
                                        {"c", "XML status at /wmi/status.xml"},
                                        {"d", "Source: WMI+PDH"},
                                        {"e", "See docs/Orq-PARITY.md"},
                                        {"f", "\"orqParityDoc\":\"/help.html\""},
                                        {"g", QStringLiteral("注册登录任务（自启动项）")}};
        // administrator and admin of a; PowerShell; WMI and PDH of d; docs/ and Orq of e; the logon task of g
        QCOMPARE(windowsWordsIn(texts).size(), 8);
    }
};

KESTROVA_TEST_CLASS(LinuxTextsTest)
#include "test_linuxtexts.moc"
