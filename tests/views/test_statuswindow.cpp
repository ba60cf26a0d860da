/*
 * Fills the status dialog through its setters and reads the outcome back from child widgets found
 * by object name. Each test builds its own dialog, hands it host JSON, local disks, remote agents
 * or NAS boxes, and compares texts, styles, row counts and visibility. Small helpers turn a table
 * row or header into a string list, so one comparison covers every column. Signals are watched
 * with spies, to tell a change made by code from a click. A settings store is created before each
 * run of a test function and dropped after it.
 */
#include "support/diskbuilder.h"
#include "support/tempsettingsstore.h"
#include "support/testregistry.h"

#include "app/prefs/diskprefs.h"
#include "services/nas/nashosts.h"
#include "services/remote/remoteagenthost.h"
#include "views/statuswindowdialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

using testsupport::DiskBuilder;

namespace {

// Null when no QLabel carries that object name. Callers use the result directly, so the names in
// these tests must match the dialog's exactly.
QLabel* label(StatusWindowDialog& dialog, const char* name)
{
    return dialog.findChild<QLabel*>(QLatin1String(name));
}

// The dialog owns the table. Tests keep this pointer across several setter calls, which works
// because the setters refill the same table instead of replacing it.
QTableWidget* table(StatusWindowDialog& dialog, const char* name)
{
    return dialog.findChild<QTableWidget*>(QLatin1String(name));
}

// A cell without an item reads as an empty string, so a comparison cannot tell a missing item from
// one with empty text. The list has one entry per column either way.
QStringList rowTexts(QTableWidget* table, int row)
{
    QStringList texts;
    for (int column = 0; column < table->columnCount(); ++column)
        texts << (table->item(row, column) ? table->item(row, column)->text() : QString());
    return texts;
}

// Unlike rowTexts this has no null check: QTableWidget returns null for a header section that was
// never set, so each column needs a header item.
QStringList headers(QTableWidget* table)
{
    QStringList texts;
    for (int column = 0; column < table->columnCount(); ++column)
        texts << table->horizontalHeaderItem(column)->text();
    return texts;
}

// All five keys are present whatever the arguments. The flags go by position: host(true, true, 10,
// false, true) is ready, scanning every 10 minutes, not elevated and monitor-only.
QJsonObject host(bool ready, bool background, int interval, bool admin, bool monitorOnly)
{
    return {{QStringLiteral("unattendedReady"), ready},
            {QStringLiteral("backgroundMonitorEnabled"), background},
            {QStringLiteral("monitorIntervalMinutes"), interval},
            {QStringLiteral("adminElevated"), admin},
            {QStringLiteral("monitorOnly"), monitorOnly}};
}

// Baseline that remoteHosts copies and then changes field by field. Its figures come back as "3",
// "71%" and "1 / 2"; the self-test fields are left at their defaults.
RemoteAgentSnapshot onlineAgent()
{
    RemoteAgentSnapshot agent;
    agent.label = QStringLiteral("office");
    agent.online = true;
    agent.monitoredDisks = 3;
    agent.lowestHealthPercent = 71;
    agent.warningDisks = 1;
    agent.criticalDisks = 2;
    agent.hasHostInfo = true;
    agent.backgroundMonitorEnabled = true;
    agent.unattendedReady = true;
    return agent;
}

// Aggregate initialisation, so the order of slot, model, status and temperature must follow the
// struct. A temperature of -1 means no reading.
NasDiskEntry nasDisk(const char* slot, int temperature)
{
    return {QString::fromLatin1(slot), QStringLiteral("WD Red"), QStringLiteral("normal"), temperature};
}

} // namespace

// The status window: filled only through its setters, requests only through its signals.
class StatusWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this before each data row too, so every row of hostLine starts with a store of
    // its own.
    void init() { m_store = std::make_unique<testsupport::TempStore>(); }
    void cleanup() { m_store.reset(); }

    void startsEmptyWithItsTables()
    {
        // The dialog is not shown here. isVisible would be false for all its children, so the
        // optional parts are checked with isHidden, which reports the widget's own state.
        StatusWindowDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Kestrova Status"));
        QCOMPARE(dialog.minimumSize(), QSize(520, 320));
        QCOMPARE(dialog.size(), QSize(640, 360));
        QCOMPARE(label(dialog, "lastScanLabel")->text(), QStringLiteral("Last scan: -"));
        QCOMPARE(headers(table(dialog, "localDisksTable")), (QStringList{"Disk", "Model", "Health", "Temp", "Level"}));
        QCOMPARE(headers(table(dialog, "remoteHostsTable")),
                 (QStringList{"Host", "Status", "Unattended", "Disks", "Lowest %", "Warn/Crit"}));
        QCOMPARE(headers(table(dialog, "nasHostsTable")),
                 (QStringList{"Host", "Link", "Slot", "Model", "Status", "Temp"}));
        QTableWidget* local = table(dialog, "localDisksTable");
        QVERIFY(!local->verticalHeader()->isVisible());
        QVERIFY(local->alternatingRowColors());
        QCOMPARE(local->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(local->selectionBehavior(), QAbstractItemView::SelectRows);
        // The stretched section is the model column in both tables: index 1 here, index 3 among
        // the NAS columns.
        QCOMPARE(local->horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
        QCOMPARE(table(dialog, "nasHostsTable")->horizontalHeader()->sectionResizeMode(3), QHeaderView::Stretch);
        QVERIFY(label(dialog, "selfTestLabel")->isHidden());
        QVERIFY(table(dialog, "remoteHostsTable")->isHidden());
        QVERIFY(label(dialog, "nasTitleLabel")->isHidden());
    }

    // Red wins over amber, and amber over green. Unattended not ready or background scan off gives
    // red, a session with limited rights gives amber, anything else green. The rights parts are
    // added to the text only when they apply.
    void hostLine_data()
    {
        QTest::addColumn<QJsonObject>("host");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("style");
        const QString green = QStringLiteral("color: #2e7d32;");
        const QString amber = QStringLiteral("color: #b45309; font-weight: 600;");
        const QString red = QStringLiteral("color: #c62828; font-weight: 600;");
        QTest::newRow("all well") << host(true, true, 5, true, false)
                                  << "Unattended: ready · Background scan: 5 min" << green;
        // Interval 0 reads "off", but only the flags choose the colour.
        QTest::newRow("interval 0") << host(true, true, 0, true, false)
                                    << "Unattended: ready · Background scan: off" << green;
        // Sets both causes of amber at once, no elevation and monitor-only, so each adds its own
        // part to the text.
        QTest::newRow("not elevated") << host(true, true, 10, false, true)
                                      << "Unattended: ready · Background scan: 10 min · This session: monitor-only · "
                                         "Raw disk access: no"
                                      << amber;
        QTest::newRow("not ready") << host(false, true, 5, true, false)
                                   << "Unattended: not ready · Background scan: 5 min" << red;
        QTest::newRow("background off") << host(true, false, 5, true, false)
                                        << "Unattended: ready · Background scan: off" << red;
        // The unrelated key keeps the object from being empty, since an empty one clears the line
        // instead. Absent flags read as false: no raw access alone would be amber, but not ready
        // and scan off make it red. An absent monitorOnly adds no session part.
        QTest::newRow("keys missing") << QJsonObject{{QStringLiteral("other"), 1}}
                                      << "Unattended: not ready · Background scan: off · Raw disk access: no" << red;
    }
    void hostLine()
    {
        // This local hides the helper function host for the rest of the test. QTEST then compares
        // with the data column of the given name.
        QFETCH(QJsonObject, host);
        StatusWindowDialog dialog;
        dialog.setHostStatus(host);
        QTEST(label(dialog, "hostStatusLabel")->text(), "text");
        QTEST(label(dialog, "hostStatusLabel")->styleSheet(), "style");
    }

    void emptyHostObjectClearsTheLineOnly()
    {
        StatusWindowDialog dialog;
        // Filled first so that there is a text to clear and a style to keep: the second call
        // empties the text and leaves the green style sheet in place.
        dialog.setHostStatus(host(true, true, 5, true, false));
        dialog.setHostStatus(QJsonObject());
        QVERIFY(label(dialog, "hostStatusLabel")->text().isEmpty());
        QCOMPARE(label(dialog, "hostStatusLabel")->styleSheet(), QStringLiteral("color: #2e7d32;"));
    }

    void selfTestLine()
    {
        StatusWindowDialog dialog;
        dialog.setSelfTestStatus({{QStringLiteral("active"), true},
                                  {QStringLiteral("mode"), QStringLiteral("extended")},
                                  {QStringLiteral("queueRemaining"), 2},
                                  {QStringLiteral("queueTotal"), 5}});
        QCOMPARE(label(dialog, "selfTestLabel")->text(),
                 QStringLiteral("Local SMART self-test: extended — 2 of 5 disk(s) remaining in queue."));
        QVERIFY(!label(dialog, "selfTestLabel")->isHidden());
        // Nothing carries over from the call before: the missing mode reads "running" rather than
        // "extended", and the missing counts read 0 rather than 2 and 5. Visibility follows the
        // active flag.
        dialog.setSelfTestStatus({{QStringLiteral("active"), true}});
        QCOMPARE(label(dialog, "selfTestLabel")->text(),
                 QStringLiteral("Local SMART self-test: running — 0 of 0 disk(s) remaining in queue."));
        dialog.setSelfTestStatus({{QStringLiteral("active"), false}});
        QVERIFY(label(dialog, "selfTestLabel")->isHidden());
    }

    void localDisksShowTheMonitoredOnes()
    {
        // The preference is stored under the disk's serial before the dialog is filled. Four disks
        // go in and three rows come out, with no gap where the hidden one stood.
        DiskPrefs hidden;
        hidden.showInMainWindow = false;
        saveDiskPrefs(QStringLiteral("HIDDEN"), hidden);
        // Edge values: temperature 0 is a reading and shows "0 °C", while -1 shows "N/A". Level 0
        // reads "Excellent", 3 "Critical", and 6 has no name and reads "Unknown", as does a model
        // left unset.
        const QList<DiskInfo> disks{
            DiskBuilder(2).deviceNode("/dev/sdc").serial(QStringLiteral("A")).model(QStringLiteral("ST4000")).score(97).temperature(0).level(0),
            DiskBuilder(5).serial(QStringLiteral("HIDDEN")).model(QStringLiteral("X")).score(50),
            DiskBuilder(7).serial(QStringLiteral("B")).score(12).temperature(-1).level(3),
            DiskBuilder(9).serial(QStringLiteral("C")).model(QStringLiteral("Y")).score(80).temperature(38).level(6)};
        StatusWindowDialog dialog;
        dialog.setLocalDisks(disks, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
        QCOMPARE(label(dialog, "lastScanLabel")->text(), QStringLiteral("Last scan: 2024-01-02 03:04:05"));
        QTableWidget* local = table(dialog, "localDisksTable");
        QCOMPARE(local->rowCount(), 3);
        // Named by their device files, or by their numbers where there are none.
        QCOMPARE(rowTexts(local, 0), (QStringList{"sdc", "ST4000", "97%", "0 °C", "Excellent"}));
        QCOMPARE(rowTexts(local, 1), (QStringList{"Disk 7", "Unknown", "12%", "N/A", "Critical"}));
        QCOMPARE(rowTexts(local, 2), (QStringList{"Disk 9", "Y", "80%", "38 °C", "Unknown"}));
        // A default brush means that no colour was set on the item, so the name cell is drawn in
        // the table's normal text colour.
        QCOMPARE(local->item(0, 0)->foreground(), QBrush());

        // An empty list removes the old rows, and an invalid time brings the dash back.
        dialog.setLocalDisks({}, QDateTime());
        QCOMPARE(local->rowCount(), 0);
        QCOMPARE(label(dialog, "lastScanLabel")->text(), QStringLiteral("Last scan: -"));
    }

    void remoteHosts()
    {
        RemoteAgentSnapshot testing = onlineAgent();
        testing.selfTestActive = true;
        // A negative count is unknown and shows as "? left". The mode is not set here, and the row
        // reads "short".
        testing.selfTestQueueRemaining = -1;
        RemoteAgentSnapshot oldAgent = onlineAgent();
        // Missing host info is checked ahead of the scan flag: this agent has both off and reads
        // "N/A (old agent)", while scanOff, which has host info, reads "Scan off".
        oldAgent.hasHostInfo = false;
        oldAgent.backgroundMonitorEnabled = false;
        RemoteAgentSnapshot scanOff = onlineAgent();
        scanOff.backgroundMonitorEnabled = false;
        RemoteAgentSnapshot notReady = onlineAgent();
        notReady.unattendedReady = false;
        notReady.selfTestActive = true;
        notReady.selfTestMode = QStringLiteral("extended");
        notReady.selfTestQueueRemaining = 3;
        notReady.lowestHealthPercent = -1; // its disks could not be read: unknown, not 0 %
        // An agent that is not online shows its error text as the status, or "Offline" when it has
        // none. The other columns are dashes in both cases.
        RemoteAgentSnapshot failed;
        failed.label = QStringLiteral("lab");
        failed.error = QStringLiteral("Connection refused");
        RemoteAgentSnapshot silent;
        silent.label = QStringLiteral("attic");

        StatusWindowDialog dialog;
        dialog.setRemoteHosts({testing, oldAgent, scanOff, notReady, failed, silent}, true);
        QVERIFY(!table(dialog, "remoteHostsTable")->isHidden());
        QVERIFY(!label(dialog, "remoteTitleLabel")->isHidden());
        QTableWidget* remote = table(dialog, "remoteHostsTable");
        QCOMPARE(remote->rowCount(), 6);
        QCOMPARE(rowTexts(remote, 0),
                 (QStringList{"office", "Online · self-test short (? left)", "Ready", "3", "71%", "1 / 2"}));
        QCOMPARE(remote->item(1, 2)->text(), QStringLiteral("N/A (old agent)"));
        QCOMPARE(remote->item(2, 2)->text(), QStringLiteral("Scan off"));
        QCOMPARE(rowTexts(remote, 3),
                 (QStringList{"office", "Online · self-test extended (3 left)", "Not ready", "3", "N/A", "1 / 2"}));
        QCOMPARE(rowTexts(remote, 4), (QStringList{"lab", "Connection refused", "-", "-", "-", "-"}));
        QCOMPARE(rowTexts(remote, 5), (QStringList{"attic", "Offline", "-", "-", "-", "-"}));

        // Hidden: the rows stay as they were.
        dialog.setRemoteHosts({}, false);
        QVERIFY(remote->isHidden());
        QVERIFY(label(dialog, "remoteTitleLabel")->isHidden());
        QCOMPARE(remote->rowCount(), 6);
    }

    void nasBoxes()
    {
        // A box with disks takes one row per disk and any other box a single row, so these five
        // give 3 + 1 + 1 + 1 + 1 = 7 rows.
        NasSnapshot three;
        three.name = QStringLiteral("DS920");
        three.sourceLabel = QStringLiteral("Synology DSM");
        three.online = true;
        three.disks = {nasDisk("1", 36), nasDisk("2", -1), nasDisk("3", 40)};
        NasSnapshot offline;
        offline.name = QStringLiteral("qnap");
        NasSnapshot summary;
        summary.name = QStringLiteral("snmp-box");
        summary.online = true;
        // Longer than the cell allows: the summary is cut to 120 characters before the disk and
        // alert counts are appended, so the cut does not remove them.
        summary.summary = QString(200, QLatin1Char('x'));
        summary.diskCount = 5;
        summary.problemCount = 2;
        // Sets neither count, so its summary stands alone in the model column.
        NasSnapshot bare;
        bare.name = QStringLiteral("bare");
        bare.online = true;
        bare.summary = QStringLiteral("Linux 5.10");
        NasSnapshot refused;
        refused.name = QStringLiteral("refused");
        refused.error = QStringLiteral("Login failed");

        StatusWindowDialog dialog;
        dialog.setNasHosts({three, offline, summary, bare, refused}, true);
        QTableWidget* nas = table(dialog, "nasHostsTable");
        QCOMPARE(nas->rowCount(), 7);
        QCOMPARE(rowTexts(nas, 0), (QStringList{"DS920", "Synology DSM", "1", "WD Red", "normal", "36 °C"}));
        // Name and link appear on the box's first row only. A missing temperature is "-" here, not
        // the "N/A" of the local table.
        QCOMPARE(rowTexts(nas, 1), (QStringList{"", "", "2", "WD Red", "normal", "-"}));
        QCOMPARE(rowTexts(nas, 2), (QStringList{"", "", "3", "WD Red", "normal", "40 °C"}));
        // Without an error text an unreachable box reads "Failed", where a remote agent reads
        // "Offline".
        QCOMPARE(rowTexts(nas, 3), (QStringList{"qnap", "Failed", "-", "-", "-", "-"}));
        QCOMPARE(rowTexts(nas, 4),
                 (QStringList{"snmp-box", "Online", "-", QString(120, QLatin1Char('x')) + " · 5 disk(s) · 2 alert",
                              "-", "-"}));
        QCOMPARE(nas->item(5, 3)->text(), QStringLiteral("Linux 5.10"));
        QCOMPARE(rowTexts(nas, 6), (QStringList{"refused", "Login failed", "-", "-", "-", "-"}));

        dialog.setNasHosts({}, false);
        QVERIFY(nas->isHidden());
        QCOMPARE(nas->rowCount(), 7);
    }

    void alwaysOnTopFromCodeIsSilent()
    {
        StatusWindowDialog dialog;
        QSignalSpy spy(&dialog, &StatusWindowDialog::alwaysOnTopChanged);
        // Changing window flags hides a QWidget, so the setter has to show the dialog again. The
        // test never calls show itself, yet expects it visible.
        dialog.setAlwaysOnTop(true);
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(dialog.findChild<QCheckBox*>(QStringLiteral("alwaysOnTopCheck"))->isChecked());
        QCOMPARE(spy.count(), 0);

        // The box is checked by now, so the click unchecks it. Only this user action emits the
        // signal, once and with false, and it also takes the window flag away.
        dialog.findChild<QCheckBox*>(QStringLiteral("alwaysOnTopCheck"))->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    void refreshAndCloseButtons()
    {
        StatusWindowDialog dialog;
        QSignalSpy refresh(&dialog, &StatusWindowDialog::refreshRequested);
        dialog.findChild<QPushButton*>(QStringLiteral("refreshButton"))->click();
        QCOMPARE(refresh.count(), 1);
        dialog.show();
        dialog.setLocalDisks({DiskBuilder(1).serial(QStringLiteral("A"))}, QDateTime());
        // The unnamed lookup takes the dialog's button box, whose standard Close button hides the
        // dialog without destroying it. The table can therefore still be read afterwards.
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(table(dialog, "localDisksTable")->rowCount(), 1); // kept while hidden
    }

private:
    std::unique_ptr<testsupport::TempStore> m_store;
};

KESTROVA_TEST_CLASS(StatusWindowTest)
#include "test_statuswindow.moc"
