// The boxes of the monitoring cycle: an alert pop-up and the power-action question.
#include "screens/screenregistry.h"

#include "app/settings/alertconfig.h"
#include "mainwindow/windowalertchannels.h"
#include "services/alerts/alertmanager.h"
#include "services/alerts/alerttypes.h"
#include "views/widgetprompter.h"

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

} // namespace

KESTROVA_SCREEN("alerts-popup", QSize(), [](const ScreenContext& c) {
    return buildMessageBox(nullptr, alertPopupRequest(criticalRecord(c), true, false));
});

KESTROVA_SCREEN("alerts-power-question", QSize(), [](const ScreenContext&) {
    return buildMessageBox(nullptr, powerActionQuestion());
});
