#include "views/statuswindownas.h"

#include "services/nas/nashosts.h"

#include <QCoreApplication>

namespace {

constexpr int kSummaryLimit = 120;

QString dash()
{
    return QStringLiteral("-");
}

QString linkText(const NasSnapshot& box)
{
    return box.sourceLabel.isEmpty() ? QCoreApplication::translate("StatusWindowDialog", "Online") : box.sourceLabel;
}

QString summaryText(const NasSnapshot& box)
{
    QString text = box.summary.left(kSummaryLimit);
    if (box.diskCount >= 0)
        text = QCoreApplication::translate("StatusWindowDialog", "%1 · %2 disk(s)").arg(text, QString::number(box.diskCount));
    if (box.problemCount > 0)
        text += QCoreApplication::translate("StatusWindowDialog", " · %1 alert").arg(box.problemCount);
    return text;
}

} // namespace

QList<QStringList> nasStatusRows(const QList<NasSnapshot>& boxes)
{
    QList<QStringList> rows;
    for (const NasSnapshot& box : boxes) {
        if (!box.online) {
            rows << QStringList{box.name, box.error.isEmpty() ? QCoreApplication::translate("StatusWindowDialog", "Failed") : box.error, dash(), dash(), dash(), dash()};
            continue;
        }
        if (box.disks.isEmpty()) {
            rows << QStringList{box.name, linkText(box), dash(), summaryText(box), dash(), dash()};
            continue;
        }
        for (int i = 0; i < box.disks.size(); ++i) {
            const NasDiskEntry& disk = box.disks.at(i);
            const QString temperature =
                disk.temperatureC < 0 ? dash() : QStringLiteral("%1 °C").arg(disk.temperatureC);
            rows << QStringList{i == 0 ? box.name : QString(), i == 0 ? linkText(box) : QString(), disk.slot,
                                disk.model, disk.status, temperature};
        }
    }
    return rows;
}
