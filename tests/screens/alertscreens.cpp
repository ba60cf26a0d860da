// The boxes of the monitoring cycle: an alert pop-up, the boxes of one cycle as the
// desktop shows them, and the power-action question.
#include "screens/screenregistry.h"

#include "app/settings/alertconfig.h"
#include "mainwindow/alertboxes.h"
#include "mainwindow/windowalertchannels.h"
#include "services/alerts/alertmanager.h"
#include "services/alerts/alerttypes.h"
#include "services/alerts/windowsdiskeventmonitor.h"
#include "services/monitoring/cyclealerts.h"
#include "platform/system/systemlog.h"
#include "views/widgetprompter.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <algorithm>

using screens::ScreenContext;

namespace {

// The first critical record the simulated drives raise, as a scan would.
AlertRecord criticalRecord(const ScreenContext& c)
{
    const QList<AlertRecord> records = AlertManager::evaluate(AlertConfig(), c.disks, {});
    for (const AlertRecord& record : records) {
        if (record.severity == AlertSeverities::critical)
            return record;
    }
    return records.value(0);
}

// The screen with the boxes on it, each below a title bar of the height the cascade
// reckons with, as a desktop frames it (the offscreen platform draws no frames);
// earlier boxes first.
std::unique_ptr<QWidget> desktopWith(QList<QMessageBox*> boxes, const QRect& area)
{
    std::sort(boxes.begin(), boxes.end(), [](const QMessageBox* a, const QMessageBox* b) {
        return std::pair(a->frameGeometry().y(), a->x()) < std::pair(b->frameGeometry().y(), b->x());
    });
    QPixmap desktop(area.size());
    desktop.fill(QApplication::palette().color(QPalette::Mid));
    QPainter painter(&desktop);
    for (QMessageBox* box : std::as_const(boxes)) {
        const int titleBar = alertBoxFrameMargins(*box, nullptr).top();
        const QPoint at = box->frameGeometry().topLeft() - area.topLeft();
        const QRect title(at, QSize(box->width(), titleBar));
        painter.fillRect(title, QApplication::palette().color(QPalette::Highlight));
        painter.setPen(QApplication::palette().color(QPalette::HighlightedText));
        painter.drawText(title.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, box->windowTitle());
        painter.drawPixmap(at + QPoint(0, titleBar), box->grab());
        painter.setPen(QApplication::palette().color(QPalette::Shadow));
        painter.drawRect(QRect(at, QSize(box->width(), box->height() + titleBar)).adjusted(0, 0, -1, -1));
    }
    painter.end();
    auto label = std::make_unique<QLabel>();
    label->setPixmap(desktop);
    label->setFixedSize(desktop.size()); // the whole screen, not the share a new window gets
    return label;
}

} // namespace

KESTROVA_SCREEN("alerts-popup", QSize(), [](const ScreenContext& c) {
    return buildMessageBox(nullptr, alertPopupRequest(criticalRecord(c), true, false));
});

// The first cycle over the simulated drives, with the window in the tray: the boxes
// of the failing drives open in a cascade that leaves each one's title bar and first
// line in sight.
KESTROVA_SCREEN("alerts-open-boxes", QSize(), [](const ScreenContext& c) {
    AlertBoxes boxes;
    for (const AlertRecord& record : AlertManager::evaluate(AlertConfig(), c.disks, {}))
        boxes.show(nullptr, record.diskKey + QLatin1Char('\n') + record.alertType,
                   alertPopupRequest(record, record.severity == AlertSeverities::critical, true));
    const QList<QMessageBox*> open = boxes.openBoxes();
    std::unique_ptr<QWidget> desktop = desktopWith(open, alertBoxArea(nullptr));
    qDeleteAll(open);
    return desktop;
});

// The kernel log's box after one poll brought a warning (record 44, an ATA exception)
// and a critical record (45, an I/O error on sdc): the critical one's line, and that
// the box stands for two.
KESTROVA_SCREEN("alerts-popup-folded", QSize(), [](const ScreenContext&) -> std::unique_ptr<QWidget> {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    auto log = std::make_shared<platform::SimSystemLog>();
    log->append({43, 10, QStringLiteral("disk sda"), now, QString()});
    WindowsDiskEventMonitor monitor(nullptr, log);
    monitor.enabled = true;
    monitor.captureBaseline();
    log->append({44, 153, QStringLiteral("storage ata3.00"), now,
                 QStringLiteral("ata3.00: exception Emask 0x0 SAct 0x100 SErr 0x0 action 0x0")});
    log->append({45, 51, QStringLiteral("disk sdc"), now,
                 QStringLiteral("I/O error, dev sdc, sector 1953523584 op 0x1:(WRITE) flags 0x800 phys_seg 1 prio class 2")});
    QList<WindowsDiskEventRecord> events;
    QObject::connect(&monitor, &WindowsDiskEventMonitor::eventsDetected,
                     [&events](const QList<WindowsDiskEventRecord>& found) { events = found; });
    monitor.poll();
    AlertBoxes boxes;
    for (const AlertRecord& record : windowsDiskEventAlerts(events, QDateTime::currentDateTime()))
        boxes.show(nullptr, record.diskKey + QLatin1Char('\n') + record.alertType,
                   alertPopupRequest(record, record.severity == AlertSeverities::critical, true));
    return std::unique_ptr<QWidget>(boxes.openBoxes().value(0));
});

KESTROVA_SCREEN("alerts-power-question", QSize(), [](const ScreenContext&) {
    return buildMessageBox(nullptr, powerActionQuestion());
});
