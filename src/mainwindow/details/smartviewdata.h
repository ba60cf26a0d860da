#pragma once

#include "app/history/historysamples.h"
#include "disk/smartattribute.h"

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QString>

// One row of the SMART table as text; the status cell's colour is a palette slot.
struct SmartRowTexts {
    QString id, name, threshold, current, worst, status, raw;
    int statusSlot = 9;
};
// rawOffset: the disk's display offset for this attribute (0 when none).
SmartRowTexts smartRowTexts(const SmartAttribute& attribute, qint64 rawOffset);

// The attribute history chart of the disk's first attribute: three series (x in ms
// since the epoch), the time range (an hour beyond the first and last sample) and the
// top of the value axis. Without samples the series are flat lines of the current
// values over the last day and the title says that sampling has not started yet; one
// sample is one point of each series. The title always names this disk's attribute.
struct AttributeChartData {
    QString title;
    QList<QPointF> current, worst, threshold; // threshold empty when the attribute has none
    QDateTime from, to;
    int valueMax = 255;
};
AttributeChartData attributeChartData(const SmartAttribute& attribute, const QList<SmartAttrSample>& history,
                                      const QDateTime& now);
