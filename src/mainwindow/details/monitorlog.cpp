/*
 * Builds the rows of one disk's log from two histories. Alerts and samples are first turned into
 * the same row type, then sorted together by time and cut to a fixed length.
 */
#include "mainwindow/details/monitorlog.h"

#include "disk/displaynames.h"
#include "disk/localizedstrings.h"

#include <QCoreApplication>
#include <algorithm>

namespace {
// The main window's translation context for the texts built here.
class KestrovaText {
    Q_DECLARE_TR_FUNCTIONS(Kestrova)
};
} // namespace

QList<MonitorLogEntry> monitorLogEntries(const QList<AlertRecord>& alerts, const QList<DiskSample>& samples)
{
    QList<MonitorLogEntry> entries;
    entries.reserve(alerts.size() + samples.size());
    for (const AlertRecord& alert : alerts)
        entries << MonitorLogEntry{alert.alertAt, LocalizedStrings::alertTypeText(alert.alertType), alert.message};
    for (const DiskSample& sample : samples) {
        // A sample without a valid time would have no place in the order.
        if (!sample.sampledAt.isValid())
            continue;
        // A negative temperature means no reading; 0 is a real value and shows as "0 °C".
        const QString temperature
            = sample.temperatureC < 0 ? KestrovaText::tr("N/A") : KestrovaText::tr("%1 °C").arg(sample.temperatureC);
        entries << MonitorLogEntry{sample.sampledAt, KestrovaText::tr("Monitor"),
                                   KestrovaText::tr("Health %1, temperature %2, reallocated sectors %3")
                                       .arg(formatValueOrNa(sample.healthScore))
                                       .arg(temperature)
                                       .arg(sample.reallocatedSectors)};
    }
    // Stable, so at equal times an alert stays above a sample, having been added first.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const MonitorLogEntry& a, const MonitorLogEntry& b) { return a.time > b.time; });
    // The cut must follow the sort so that the oldest rows go: 250 alerts and 100 samples leave
    // the newest 300.
    if (entries.size() > 300)
        entries.resize(300);
    return entries;
}
