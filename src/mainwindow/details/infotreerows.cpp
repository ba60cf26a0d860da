/*
 * Builds the information tree of one disk as a list of titled groups, each holding rows of label,
 * value and a style number. infoTreeGroups puts the groups together in a fixed order, and the
 * helpers above it make the rows that need a choice or a fallback. Values the disk record has no
 * field for still get a row, marked "N/A", so the tree keeps the same groups for every disk. Only
 * the partition group varies in length, with the number of volumes passed in.
 */
#include "mainwindow/details/infotreerows.h"

#include "disk/displaynames.h"
#include "disk/localizedstrings.h"
#include "mainwindow/details/diskdetailtexts.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {
// The main window's translation context for the texts built here.
class KestrovaText {
    // The literals given to tr() are also the lookup keys, the Chinese ones included, so rewording
    // one here detaches it from its translations.
    Q_DECLARE_TR_FUNCTIONS(Kestrova)
};
} // namespace

namespace {

constexpr int kPrimary = 7;
constexpr int kAccent = 10;
constexpr int kGood = 11;
constexpr int kMuted = 14;

// A "No" is muted like a missing value, but its text still tells the two apart.
InfoTreeRow yesNo(const QString& label, bool yes)
{
    return {label, yes ? KestrovaText::tr("Yes") : KestrovaText::tr("No"), yes ? kGood : kMuted};
}

// For rows without a reading. It is muted, while an "N/A" that comes from orNotAvailable stays in
// a kPrimary row.
InfoTreeRow notMeasured(const QString& label)
{
    return {label, KestrovaText::tr("N/A"), kMuted};
}

// Has a namesake in diskdetailtexts.cpp; both sit in unnamed namespaces, so they do not clash when
// linked.
QString orNotAvailable(const QString& text)
{
    return text.isEmpty() ? KestrovaText::tr("N/A") : text;
}

QString sectorBytes(quint32 size)
{
    return size < 1 ? KestrovaText::tr("N/A") : QStringLiteral("%1 %2").arg(size).arg(KestrovaText::tr("字节"));
}

// "3.0 (6.0 Gb/s)" from the negotiated link the drive reported ("SATA 3.0 @ 6.0 Gb/s").
InfoTreeRow sataVersion(const DiskInfo& disk)
{
    // Static, so the pattern is compiled once and not for every tree. The version ends at the
    // first blank and the speed takes all that follows the "@ ".
    static const QRegularExpression link(QStringLiteral(R"(^SATA (\S+) @ (.+)$)"));
    const QRegularExpressionMatch match = link.match(disk.transferMode);
    // Any other wording of transferMode, an empty one included, ends here as "N/A"; a change to
    // the text that fills that field has to be matched in the pattern.
    if (!match.hasMatch())
        return notMeasured(KestrovaText::tr("SATA 版本"));
    return {KestrovaText::tr("SATA 版本"), QStringLiteral("%1 (%2)").arg(match.captured(1), match.captured(2)),
            kAccent};
}

// The volumes are listed as given, in their order and without checking which disk they belong to,
// so the caller passes only those of this disk.
InfoTreeGroup volumesGroup(const QList<VolumeInfo>& volumes)
{
    InfoTreeGroup group{KestrovaText::tr("分区"), {}};
    for (const VolumeInfo& volume : volumes) {
        // An empty root means the volume is not mounted. An empty label becomes "-" so that the
        // first place before the dots is never blank.
        group.rows << InfoTreeRow{volume.root.isEmpty() ? KestrovaText::tr("未挂载") : mountPointText(volume.root),
                                  QStringLiteral("%1 · %2 · %3")
                                      .arg(volume.label.isEmpty() ? QStringLiteral("-") : volume.label,
                                           volume.fileSystem, formatBytes(volume.totalBytes)),
                                  kPrimary};
    }
    // Keeps the group from being empty: a disk without volumes gets one muted row that says none
    // were found.
    if (group.rows.isEmpty())
        group.rows << InfoTreeRow{KestrovaText::tr("卷"), KestrovaText::tr("未检测到"), kMuted};
    return group;
}

} // namespace

QList<InfoTreeGroup> infoTreeGroups(const DiskInfo& disk, const QList<VolumeInfo>& volumes)
{
    // Decides three rows further down: the TRIM answer, the form factor and the rotation text.
    // None of them asks the drive itself.
    const bool ssd = disk.mediaType == MediaSsd;
    QList<InfoTreeGroup> groups;
    groups << InfoTreeGroup{
        KestrovaText::tr("硬盘摘要"),
        {{KestrovaText::tr("磁盘号"), QString::number(disk.index), kPrimary},
         {KestrovaText::tr("型号"), disk.model.isEmpty() ? KestrovaText::tr("Unknown") : disk.model, kPrimary},
         {KestrovaText::tr("序列号"), orNotAvailable(disk.serial), kPrimary},
         {KestrovaText::tr("固件"), orNotAvailable(disk.firmware), kPrimary},
         {KestrovaText::tr("接口"), LocalizedStrings::busTypeText(disk.busType), kPrimary},
         {KestrovaText::tr("总容量"), formatBytes(disk.sizeBytes), kPrimary},
         {KestrovaText::tr("控制器 / 链路"), orNotAvailable(disk.transferMode), kPrimary}}};
    groups << volumesGroup(volumes);
    // The physical size falls back on the logical one as in sectorSizeText, so both tabs agree; if
    // neither is known, both rows show "N/A".
    groups << InfoTreeGroup{
        KestrovaText::tr("ATA 信息"),
        {{KestrovaText::tr("介质类型"), LocalizedStrings::mediaTypeText(disk.mediaType), kPrimary},
         {KestrovaText::tr("设备路径"), orNotAvailable(deviceDisplayPath(disk)), kPrimary},
         {KestrovaText::tr("逻辑扇区大小"), sectorBytes(disk.logicalSectorSize), kPrimary},
         {KestrovaText::tr("物理扇区大小"),
          sectorBytes(disk.physicalSectorSize < 1 ? disk.logicalSectorSize : disk.physicalSectorSize), kPrimary},
         yesNo(KestrovaText::tr("SMART 支持"), disk.smartSupported),
         yesNo(KestrovaText::tr("SMART 已启用"), disk.smartEnabled)}};
    groups << InfoTreeGroup{KestrovaText::tr("Sanitize 允许 ACS-3 命令"), {notMeasured(KestrovaText::tr("状态"))}};
    groups << InfoTreeGroup{
        KestrovaText::tr("SATA 功能"),
        {sataVersion(disk), notMeasured(KestrovaText::tr("NCQ 原生命令队列")),
         yesNo(KestrovaText::tr("TRIM / SSD 修剪"), ssd), notMeasured(KestrovaText::tr("Hot-Plug 热插拔")),
         notMeasured(KestrovaText::tr("DMA 直接内存访问")), notMeasured(KestrovaText::tr("DIPM 设备级电源管理")),
         notMeasured(KestrovaText::tr("HIPM 主机级电源管理")), notMeasured(KestrovaText::tr("Staggered Spin-Up"))}};
    groups << InfoTreeGroup{KestrovaText::tr("声音管理配置"),
                            {notMeasured(KestrovaText::tr("支持声音管理")), notMeasured(KestrovaText::tr("当前级别"))}};

    // Stays empty when no speed is known, which the group below turns into a muted "N/A". The
    // media type is tested first, so an SSD never shows an RPM here, even if it reports one.
    QString rotation;
    if (ssd)
        rotation = KestrovaText::tr("N/A (SSD)");
    else if (disk.rotationRpm >= 1)
        rotation = QStringLiteral("%1 RPM").arg(disk.rotationRpm);
    const QString cache = cacheSizeText(disk.cacheSizeSectors);
    // Two sectors are the least that make a whole kilobyte (2 * 512 / 1024 = 1). Below that
    // cacheSizeText returns "N/A", and this row shows its own unknown word instead, so the limit
    // has to follow the rounding there.
    const bool cacheKnown = disk.cacheSizeSectors >= 2;
    // The family row is just the first 30 characters of the model; a shorter model is shown whole,
    // and an empty one leaves the value blank.
    groups << InfoTreeGroup{
        KestrovaText::tr("磁盘信息"),
        {{KestrovaText::tr("家族 / 系列"), disk.model.left(30), kPrimary},
         ssd ? InfoTreeRow{KestrovaText::tr("外形规格"), KestrovaText::tr("M.2 / 2.5 英寸"), kPrimary}
             : notMeasured(KestrovaText::tr("外形规格")),
         rotation.isEmpty() ? notMeasured(KestrovaText::tr("旋转速度"))
                            : InfoTreeRow{KestrovaText::tr("旋转速度"), rotation, kPrimary},
         cacheKnown ? InfoTreeRow{KestrovaText::tr("缓存大小"), cache, kPrimary}
                    : InfoTreeRow{KestrovaText::tr("缓存大小"), KestrovaText::tr("未知"), kMuted}}};
    return groups;
}
