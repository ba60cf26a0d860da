// What the English window says on Linux: every settings page (with the boxes and
// texts its Integration buttons give), the About box, the start-up messages, the
// live performance page for each simulated drive and the alert texts name no
// Windows mechanism, except where a kept key or route must (the table below).
#include "app/history/historydatabase.h"
#include "app/shell/language.h"
#include "disk/diskprobe.h"
#include "disk/displaynames.h"
#include "disk/healthscorer.h"
#include "disk/localizedstrings.h"
#include "disk/smartreader.h"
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

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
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
#include <QWidgetAction>

namespace {

// A line the kernel writes when a disk fails a request (its /dev/kmsg message).
const char kKernelLine[] = "I/O error, dev sdc, sector 1953523584 op 0x1:(WRITE) flags 0x800 phys_seg 1 prio class 2";

// The names of Windows mechanisms a Linux user must not be told about.
const char* const kWindowsWords[] = {"Windows", "Explorer", "PowerShell", "NSSM",
                                     "PhysicalDrive", "WMI", "PDH", "Administrator"};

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
};

struct ShownText {
    QString where;
    QString text;
};

bool allowed(const char* word, const QString& text)
{
    for (const AllowedOccurrence& a : kAllowed)
        if (qstrcmp(a.word, word) == 0 && text.contains(QLatin1String(a.within)))
            return true;
    return false;
}

// Each Windows word in a shown text that the table does not allow, as "where: word in «text»".
QStringList windowsWordsIn(const QList<ShownText>& texts)
{
    QStringList found;
    for (const ShownText& shown : texts) {
        for (const char* word : kWindowsWords) {
            if (shown.text.contains(QLatin1String(word), Qt::CaseInsensitive) && !allowed(word, shown.text))
                found << QStringLiteral("%1: %2 in «%3»").arg(shown.where, QLatin1String(word), shown.text);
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
    for (const MessageBoxRequest& box : prompter.boxes) {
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

// The window's scan state, to let its first scan end.
class KestrovaTestAccess {
public:
    static bool scanInProgress(const Kestrova& window) { return window.scanInProgress; }
    static QString statusHtml(Kestrova& window) { return window.buildStatusHtml(); }
};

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
    void settingsPages()
    {
        SettingsDialog dialog(AppSettings(), scannedDisks());
        QList<ShownText> texts = widgetTexts(&dialog, QStringLiteral("settings"));
        // Pages from the first to the last are in: the walk reaches them all.
        for (const char* page : {"Hard Disk Drives", "Hard Disk Control", "Integration", "Send Test Report"})
            QVERIFY2(holds(texts, QLatin1String(page)), page);
        QVERIFY(holds(texts, QStringLiteral("Show drive health status icons in the file manager")));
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
        for (const char* title : {"Unattended monitoring", "Logon task", "Launch command", "systemd service",
                                  "Monitoring probe", "Remote Agent", "Hard Disk Control"})
            QVERIFY2(holds(texts, QLatin1String(title)), title);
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

    // The About box and the window around it, run as root and without raw disk access.
    void aboutBoxAndStartUp_data()
    {
        QTest::addColumn<bool>("elevated");
        QTest::newRow("root") << true;
        QTest::newRow("no raw disk access") << false;
    }
    void aboutBoxAndStartUp()
    {
        QFETCH(bool, elevated);
        usePrivileges(elevated);
        auto window = std::make_unique<Kestrova>();
        QVERIFY(QTest::qWaitFor([&] { return !KestrovaTestAccess::scanInProgress(*window); }, 10000));
        QList<ShownText> texts;
        add(texts, QStringLiteral("status bar"), window->statusBar()->currentMessage());
        window->findChild<QAction*>(QStringLiteral("actionAbout"))->trigger();
        QVERIFY(std::any_of(prompter->boxes.cbegin(), prompter->boxes.cend(), [](const MessageBoxRequest& b) { return b.about; }));
        texts += boxTexts(*prompter, QStringLiteral("boxes"));
        for (QAction* action : window->findChildren<QAction*>())
            add(texts, QStringLiteral("menu"), action->text());
        QVERIFY(holds(texts, QStringLiteral("Start at Login")));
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
                                        {"d", "Source: WMI+PDH"}};
        QCOMPARE(windowsWordsIn(texts).size(), 4); // administrator; PowerShell; WMI and PDH of d
    }
};

KESTROVA_TEST_CLASS(LinuxTextsTest)
#include "test_linuxtexts.moc"
