#pragma once

#include "disk/volumes/volumeinfo.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace TolvaneDetail {

// The Storage tab's used/free donut of the selected disk's volumes. The window writes
// the three members and calls update(); the widget keeps its numbers between paints.
class VolumePieWidget : public QWidget {
public:
    using QWidget::QWidget;
    ~VolumePieWidget() override;

    quint64 usedBytes = 0;
    quint64 freeBytes = 0;
    QString caption; // drawn under the ring's centre

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The legend's sizes: "%1 %2" with B, KiB, MiB, GiB or TiB (at most four divisions by
// 1024) and 2 decimals below 10, 1 below 100, else none: 1536 bytes give "1.50 KiB".
QString formatVolumeBytes(quint64 bytes);

// The donut's numbers from a disk's volumes: the total and free bytes of the volumes
// with a root (drive letter or mount point); used is total less free, 0 when free
// exceeds the total.
struct VolumeChartTotals {
    quint64 used = 0;
    quint64 free = 0;
};
VolumeChartTotals volumeChartTotals(const QList<VolumeInfo>& volumes);

} // namespace TolvaneDetail
