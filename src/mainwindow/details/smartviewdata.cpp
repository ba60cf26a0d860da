/*
 * Turns a SMART attribute into what the window displays: the texts of a table row, and the points,
 * title and ranges of a history chart. The two functions share no state, but both take the name
 * from LocalizedStrings::attributeName, so table and chart call the attribute the same. Colours
 * are given as palette slots, which leaves the theme to the code that draws.
 */
#include "mainwindow/details/smartviewdata.h"

#include "disk/localizedstrings.h"
#include <QCoreApplication>

namespace {
// The main window's translation context for the texts built here.
class KestrovaText {
    Q_DECLARE_TR_FUNCTIONS(Kestrova)
};
} // namespace

SmartRowTexts smartRowTexts(const SmartAttribute& attribute, qint64 rawOffset)
{
    SmartRowTexts row;
    row.id = QString::number(attribute.id);
    row.name = LocalizedStrings::attributeName(attribute.id, attribute.name);
    // A threshold below 1 counts as none, the same rule as hasThreshold in attributeChartData.
    row.threshold = attribute.threshold < 1 ? QStringLiteral("-") : QString::number(attribute.threshold);
    row.current = QString::number(attribute.current);
    row.worst = QString::number(attribute.worst);
    // The stored status is compared in its fixed English form; only the displayed text is
    // translated. An unknown status falls through to the last branch and is shown as it is.
    if (attribute.status == QLatin1String("Critical")) {
        row.status = KestrovaText::tr("Critical");
        row.statusSlot = 13;
    } else if (attribute.status == QLatin1String("Warning")) {
        row.status = KestrovaText::tr("Warning");
        row.statusSlot = 12;
    } else if (attribute.status.isEmpty() || attribute.status == QLatin1String("OK")) {
        row.status = KestrovaText::tr("Good");
        row.statusSlot = 11;
    } else {
        row.status = attribute.status;
        row.statusSlot = 9;
    }
    // Made signed before the addition so that a negative offset lowers the value: raw 100 with
    // offset -30 shows 70.
    row.raw = QString::number(qint64(attribute.raw) + rawOffset);
    return row;
}

AttributeChartData attributeChartData(const SmartAttribute& attribute, const QList<SmartAttrSample>& history,
                                      const QDateTime& now)
{
    AttributeChartData chart;
    const bool hasThreshold = attribute.threshold > 0;
    // The attribute's name as the table shows it, in the user's language.
    const QString name = LocalizedStrings::attributeName(attribute.id, attribute.name);
    if (!history.isEmpty()) {
        for (const SmartAttrSample& sample : history) {
            const qreal x = qreal(sample.sampledAt.toMSecsSinceEpoch());
            chart.current << QPointF(x, sample.current);
            chart.worst << QPointF(x, sample.worst);
            // The samples are paired with the attribute's present threshold, which makes this line
            // flat.
            if (hasThreshold)
                chart.threshold << QPointF(x, attribute.threshold);
        }
        chart.title = history.size() == 1 ? KestrovaText::tr("%1 — 首个采样点").arg(name)
                                          : KestrovaText::tr("%1 — 近 %2 个采样点").arg(name).arg(history.size());
        // The history must be in ascending time order, as its ends set the range. The hour on both
        // sides also gives a lone sample at 12:00 a range from 11:00 to 13:00 instead of one of no
        // width.
        chart.from = history.first().sampledAt.addSecs(-3600);
        chart.to = history.last().sampledAt.addSecs(3600);
    } else {
        chart.from = now.addDays(-1);
        chart.to = now;
        // Two points with equal values, one at each end of the day, make each line flat across the
        // whole chart.
        for (const QDateTime& end : {chart.from, chart.to}) {
            const qreal x = qreal(end.toMSecsSinceEpoch());
            chart.current << QPointF(x, attribute.current);
            chart.worst << QPointF(x, attribute.worst);
            if (hasThreshold)
                chart.threshold << QPointF(x, attribute.threshold);
        }
        chart.title = KestrovaText::tr("%1 — 等待采样…（首次扫描后开始记录趋势）").arg(name);
    }
    int top = qMax(attribute.current, attribute.worst);
    if (hasThreshold)
        top = qMax(top, attribute.threshold);
    // Ten units of headroom keep the highest line off the top edge, up to the limit of 255: values
    // 100 and 95 with threshold 36 give 110, while 253 gives 255.
    chart.valueMax = qMin(255, top + 10);
    return chart;
}
