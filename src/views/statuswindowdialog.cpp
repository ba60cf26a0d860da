#include "views/statuswindowdialog.h"

#include "app/history/historydatabase.h"
#include "app/prefs/diskprefs.h"
#include "disk/displaynames.h"
#include "disk/localizedstrings.h"
#include "services/remote/remoteagenthost.h"
#include "views/statuswindownas.h"
#include "views/tablesupport.h"
#include "views/themedstyle.h"
#include "views/plaintext.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QColor kHintColor(100, 116, 139);

QLabel* hintLabel(QWidget* parent, const QString& objectName)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    setThemedStyle(label, kHintColor);
    return label;
}

QString dash()
{
    return QStringLiteral("-");
}

// The remote and NAS tables are as tall as their rows, so the local table keeps the room.
void fitToRows(QTableWidget* table)
{
    table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
}

} // namespace

StatusWindowDialog::StatusWindowDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Kestrova Status"));
    setMinimumSize(520, 320);
    resize(640, 360);
    setModal(false);

    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(tr("Hard disk health overview (monitored drives only)"), this);
    caption->setWordWrap(true);
    layout->addWidget(caption);

    lastScanLabel = hintLabel(this, QStringLiteral("lastScanLabel"));
    lastScanLabel->setText(tr("Last scan: -"));
    layout->addWidget(lastScanLabel);
    hostStatusLabel = hintLabel(this, QStringLiteral("hostStatusLabel"));
    hostStatusLabel->setWordWrap(true);
    layout->addWidget(hostStatusLabel);
    selfTestLabel = hintLabel(this, QStringLiteral("selfTestLabel"));
    selfTestLabel->setWordWrap(true);
    selfTestLabel->hide();
    layout->addWidget(selfTestLabel);

    localDisksTable = makeReadOnlyTable({tr("Disk"), tr("Model"), tr("Health"), tr("Temp"), tr("Level")}, 1, this);
    localDisksTable->setObjectName(QStringLiteral("localDisksTable"));
    layout->addWidget(localDisksTable, 1);

    remoteTitleLabel = new QLabel(tr("Remote computers (Kestrova Agent)"), this);
    remoteTitleLabel->setObjectName(QStringLiteral("remoteTitleLabel"));
    remoteTitleLabel->setWordWrap(true);
    remoteTitleLabel->hide();
    layout->addWidget(remoteTitleLabel);
    remoteHostsTable = makeReadOnlyTable(
        {tr("Host"), tr("Status"), tr("Unattended"), tr("Disks"), tr("Lowest %"), tr("Warn/Crit")}, 0, this);
    remoteHostsTable->setObjectName(QStringLiteral("remoteHostsTable"));
    fitToRows(remoteHostsTable);
    remoteHostsTable->hide();
    layout->addWidget(remoteHostsTable);

    nasTitleLabel = new QLabel(tr("NAS / SNMP / DSM / QTS"), this);
    nasTitleLabel->setObjectName(QStringLiteral("nasTitleLabel"));
    nasTitleLabel->setWordWrap(true);
    nasTitleLabel->hide();
    layout->addWidget(nasTitleLabel);
    nasHostsTable =
        makeReadOnlyTable({tr("Host"), tr("Link"), tr("Slot"), tr("Model"), tr("Status"), tr("Temp")}, 3, this);
    nasHostsTable->setObjectName(QStringLiteral("nasHostsTable"));
    fitToRows(nasHostsTable);
    nasHostsTable->hide();
    layout->addWidget(nasHostsTable);

    alwaysOnTopCheck = new QCheckBox(tr("Keep status window on top"), this);
    alwaysOnTopCheck->setObjectName(QStringLiteral("alwaysOnTopCheck"));
    layout->addWidget(alwaysOnTopCheck);
    connect(alwaysOnTopCheck, &QCheckBox::toggled, this, [this](bool enabled) {
        setAlwaysOnTop(enabled);
        Q_EMIT alwaysOnTopChanged(enabled);
    });

    auto* refreshRow = new QHBoxLayout;
    auto* refreshButton = new QPushButton(tr("Refresh"), this);
    refreshButton->setObjectName(QStringLiteral("refreshButton"));
    connect(refreshButton, &QPushButton::clicked, this, &StatusWindowDialog::refreshRequested);
    refreshRow->addWidget(refreshButton);
    refreshRow->addStretch();
    layout->addLayout(refreshRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    showLabelsAsPlainText(this);
}

StatusWindowDialog::~StatusWindowDialog() = default;

void StatusWindowDialog::setAlwaysOnTop(bool enabled)
{
    {
        const QSignalBlocker blocker(alwaysOnTopCheck);
        alwaysOnTopCheck->setChecked(enabled);
    }
    setWindowFlag(Qt::WindowStaysOnTopHint, enabled);
    show();
}

void StatusWindowDialog::setHostStatus(const QJsonObject& host)
{
    if (host.isEmpty()) {
        hostStatusLabel->clear();
        return;
    }
    const bool ready = host.value(QLatin1String("unattendedReady")).toBool();
    const bool background = host.value(QLatin1String("backgroundMonitorEnabled")).toBool();
    const int interval = host.value(QLatin1String("monitorIntervalMinutes")).toInt();
    const bool elevated = host.value(QLatin1String("adminElevated")).toBool();
    const bool monitorOnly = host.value(QLatin1String("monitorOnly")).toBool();

    QStringList parts;
    parts << (ready ? tr("Unattended: ready") : tr("Unattended: not ready"));
    parts << (background && interval > 0 ? tr("Background scan: %1 min").arg(interval) : tr("Background scan: off"));
    if (monitorOnly)
        parts << tr("This session: monitor-only");
    if (!elevated)
        parts << tr("Raw disk access: no");
    hostStatusLabel->setText(parts.join(QStringLiteral(" · ")));

    // The interval plays no part in the colour.
    const QString strong = QStringLiteral("font-weight: 600;");
    if (ready && background && elevated)
        setThemedStyle(hostStatusLabel, QColor(46, 125, 50));
    else if (ready && background)
        setThemedStyle(hostStatusLabel, QColor(180, 83, 9), strong);
    else
        setThemedStyle(hostStatusLabel, QColor(198, 40, 40), strong);
}

void StatusWindowDialog::setSelfTestStatus(const QJsonObject& selfTestBatch)
{
    if (!selfTestBatch.value(QLatin1String("active")).toBool()) {
        selfTestLabel->hide();
        return;
    }
    QString mode = selfTestBatch.value(QLatin1String("mode")).toString();
    if (mode.isEmpty())
        mode = tr("running");
    selfTestLabel->setText(tr("Local SMART self-test: %1 — %2 of %3 disk(s) remaining in queue.")
                               .arg(mode, QString::number(selfTestBatch.value(QLatin1String("queueRemaining")).toInt()),
                                    QString::number(selfTestBatch.value(QLatin1String("queueTotal")).toInt())));
    selfTestLabel->show();
}

void StatusWindowDialog::setLocalDisks(const QList<DiskInfo>& disks, const QDateTime& lastScanAt)
{
    lastScanLabel->setText(lastScanAt.isValid()
                               ? tr("Last scan: %1").arg(lastScanAt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
                               : tr("Last scan: -"));
    QList<DiskInfo> shown;
    for (const DiskInfo& disk : disks) {
        if (loadDiskPrefs(HistoryDatabase::diskKey(disk)).showInMainWindow)
            shown << disk;
    }
    localDisksTable->setRowCount(int(shown.size()));
    for (int row = 0; row < shown.size(); ++row) {
        const DiskInfo& disk = shown.at(row);
        setCellText(localDisksTable, row, 0, LocalizedStrings::diskName(disk));
        setCellText(localDisksTable, row, 1, disk.model.isEmpty() ? tr("Unknown") : disk.model);
        setCellText(localDisksTable, row, 2, formatValueOrNa(disk.healthScore, QStringLiteral("%")));
        setCellText(localDisksTable, row, 3,
                    disk.temperatureC < 0 ? tr("N/A") : tr("%1 °C").arg(disk.temperatureC));
        setCellText(localDisksTable, row, 4, LocalizedStrings::healthLevelText(disk.healthLevel));
    }
}

void StatusWindowDialog::setRemoteHosts(const QList<RemoteAgentSnapshot>& hosts, bool visible)
{
    remoteTitleLabel->setVisible(visible);
    remoteHostsTable->setVisible(visible);
    if (!visible)
        return;
    remoteHostsTable->setRowCount(int(hosts.size()));
    for (int row = 0; row < hosts.size(); ++row) {
        const RemoteAgentSnapshot& host = hosts.at(row);
        QStringList cells{host.label};
        if (!host.online) {
            cells << (host.error.isEmpty() ? tr("Offline") : host.error) << dash() << dash() << dash() << dash();
        } else {
            QString status = tr("Online");
            if (host.selfTestActive) {
                const QString mode = host.selfTestMode.isEmpty() ? tr("short") : host.selfTestMode;
                const QString left = host.selfTestQueueRemaining < 0 ? QStringLiteral("?")
                                                                      : QString::number(host.selfTestQueueRemaining);
                status += tr(" · self-test %1 (%2 left)").arg(mode, left);
            }
            QString unattended;
            if (!host.hasHostInfo)
                unattended = tr("N/A (old agent)");
            else if (!host.backgroundMonitorEnabled)
                unattended = tr("Scan off");
            else
                unattended = host.unattendedReady ? tr("Ready") : tr("Not ready");
            cells << status << unattended << QString::number(host.monitoredDisks)
                  << formatValueOrNa(host.lowestHealthPercent, QStringLiteral("%"))
                  << QStringLiteral("%1 / %2").arg(host.warningDisks).arg(host.criticalDisks);
        }
        for (int column = 0; column < cells.size(); ++column)
            setCellText(remoteHostsTable, row, column, cells.at(column));
    }
    growToFit();
}

void StatusWindowDialog::setNasHosts(const QList<NasSnapshot>& boxes, bool visible)
{
    nasTitleLabel->setVisible(visible);
    nasHostsTable->setVisible(visible);
    if (!visible)
        return;
    const QList<QStringList> rows = nasStatusRows(boxes);
    nasHostsTable->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < rows.at(row).size(); ++column)
            setCellText(nasHostsTable, row, column, rows.at(row).at(column));
    }
    growToFit();
}

void StatusWindowDialog::growToFit()
{
    // Widens (and heightens) the window when new rows need more than it has, never
    // beyond the screen; it does not shrink what the user sized.
    QSize wanted = sizeHint().expandedTo(size());
    if (const QScreen* shown = screen())
        wanted = wanted.boundedTo(shown->availableSize());
    if (wanted != size())
        resize(wanted);
}
