/*
 * Samples one disk's throughput and activity on a timer and shows the figures as text rows and two
 * curves. setDisk opens the sampler, describes the binding and starts the timer; each tick then
 * runs onSampleTick, which fetches a reading through takeReading and passes it, with the sampler's
 * running statistics, to the labels and charts. The timer, the open sampler and m_boundDrive
 * belong together: clearDisk and stopMonitoring give up all three. Showing the tab only emits a
 * request for monitoring; sampling begins when setDisk is called.
 */
#include "views/diskperformancetabwidget.h"

#include "disk/diskinfo.h"
#include "disk/localizedstrings.h"
#include "disk/volumes/volumes.h"
#include "platform/backend.h"
#include "platform/storage/storagebackend.h"
#include "views/labelrow.h"
#include "views/livesparklinewidget.h"
#include "views/perfformat.h"
#include "views/themedstyle.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kSampleIntervalMs = 500;
constexpr int kHighestDriveNumber = 63;

// Where the Linux counters are read from, both of the sampler's roads read the
// kernel's block statistics: the file names the source.
QString sourceName(int backend, const QString& sourceFile)
{
    // A known source file wins over the backend's number: backend 1 gives "PDH" only while
    // sourceFile is empty. Backend 0 means nothing is open and gives "-".
    if (backend != 0 && !sourceFile.isEmpty())
        return sourceFile;
    switch (backend) {
    case 1: return QStringLiteral("PDH");
    case 2: return QStringLiteral("WMI");
    case 3: return QStringLiteral("WMI+PDH");
    default: return QStringLiteral("-");
    }
}

// The disk's volumes as "C:"-style letters, or as their mount points where volumes
// have no letters (Linux), sorted, without duplicates.
QStringList driveLetters(int driveNumber)
{
    // "c:\" becomes "C:" and "/home/" becomes "/home"; a lone "/" is kept by the size test, as
    // chopping it would leave nothing. Roots of neither form are left out.
    QStringList letters;
    for (const VolumeInfo& volume : enumerateVolumes(driveNumber)) {
        if (volume.root.size() >= 2 && volume.root.at(1) == QLatin1Char(':'))
            letters << volume.root.left(2).toUpper();
        else if (volume.root.startsWith(QLatin1Char('/')))
            letters << (volume.root.size() > 1 && volume.root.endsWith(QLatin1Char('/')) ? volume.root.chopped(1)
                                                                                       : volume.root);
    }
    letters.sort();
    letters.removeDuplicates();
    return letters;
}

// The drive of the root file system, where the running system writes.
int driveHoldingSystemRoot()
{
    // Asks drive by drive and stops at the first match, so a system where none matches costs 64
    // lookups, 0 to 63.
    for (int drive = 0; drive <= kHighestDriveNumber; ++drive) {
        if (isVolumeOnDisk(QStringLiteral("/"), drive))
            return drive;
    }
    // setDisk takes -1 as "unknown" and then leaves out the note about the root file system.
    return -1;
}

LiveSparklineWidget* sparkline(const QString& title, const QColor& lineColor, const QString& unit, QWidget* parent)
{
    auto* chart = new LiveSparklineWidget(title, lineColor, parent);
    chart->setBackgroundColor(QColor(0, 0, 0));
    chart->setTextColor(QColor(191, 219, 254));
    chart->setGridColor(QColor(22, 163, 74));
    chart->setUnit(unit);
    return chart;
}

} // namespace

DiskPerformanceTabWidget::DiskPerformanceTabWidget(QWidget* parent)
    : QWidget(parent), m_now(&QDateTime::currentMSecsSinceEpoch)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(6);

    auto* block = new QVBoxLayout;
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(0);
    // These captions and the object names below are picked by row number, so both must keep the
    // order of the ValueRow enum; a new row needs an entry in each.
    const QString names[RowCount] = {tr("读数据合计:"),     tr("写数据合计:"),     tr("当前传输速度:"),
                                     tr("平均传输速度:"),   tr("最大传输速度:"),   tr("当前磁盘活动性:"),
                                     tr("平均磁盘活动性:")};
    static const char* const kObjectNames[RowCount] = {"readTotalValue",    "writeTotalValue",    "currentSpeedValue",
                                                       "averageSpeedValue", "peakSpeedValue",     "currentActivityValue",
                                                       "averageActivityValue"};
    LabelRowStyle style;
    style.spacing = 10;
    style.nameColor = QColor(100, 116, 139);
    style.nameMinimumWidth = 150;
    style.valuePointSize = 10;
    style.valueColor = QColor(15, 23, 42);
    style.valueStretch = 1;
    for (int row = 0; row < RowCount; ++row) {
        // makeLabelRow hands back the value label through its last argument; the next line already
        // relies on it.
        QHBoxLayout* line = makeLabelRow(this, names[row], style, &m_values[row]);
        m_values[row]->setObjectName(QLatin1String(kObjectNames[row]));
        block->addLayout(line);
    }
    m_description = tr("选择磁盘，打开「磁盘性能」，等待大约 1 秒开始实时采样。");
    m_hint = new QLabel(m_description, this);
    m_hint->setObjectName(QStringLiteral("performanceHint"));
    m_hint->setWordWrap(true);
    setThemedStyle(m_hint, QColor(29, 78, 216), QStringLiteral("padding: 4px 0;"));
    block->addWidget(m_hint);
    layout->addLayout(block, 0);

    auto* charts = new QHBoxLayout;
    charts->setSpacing(8);
    m_activityChart = sparkline(tr("磁盘活动性 (%)"), QColor(34, 197, 94), QStringLiteral("%"), this);
    m_speedChart = sparkline(tr("传输速度 (MB/s)"), QColor(239, 68, 68), QStringLiteral("MB/s"), this);
    charts->addWidget(m_activityChart, 1);
    charts->addWidget(m_speedChart, 1);
    // The charts have the stretch of 1 and the rows above 0, so extra height goes to the charts.
    layout->addLayout(charts, 1);

    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumHeight(420);
    m_timer = new QTimer(this);
    m_timer->setInterval(kSampleIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &DiskPerformanceTabWidget::onSampleTick);
}

DiskPerformanceTabWidget::~DiskPerformanceTabWidget()
{
    // The timer is a child object and is deleted only by the base class, after m_sampler is gone,
    // so it is stopped before the sampler closes.
    m_timer->stop();
    m_sampler.close();
}

bool DiskPerformanceTabWidget::isSampling() const
{
    // Tells whether the timer runs, not whether readings succeed: a failed tick leaves the timer
    // going.
    return m_timer->isActive();
}

void DiskPerformanceTabWidget::setAllValues(const QString& text)
{
    for (QLabel* label : m_values)
        label->setText(text);
}

void DiskPerformanceTabWidget::showDescription(const QString& text)
{
    m_description = text;
    m_hint->setText(text);
}

bool DiskPerformanceTabWidget::setDisk(const DiskInfo& disk)
{
    // The former disk is let go completely first, so its totals, averages, peak and curves do not
    // run on into the new one. Binding the same disk again starts from zero too.
    m_timer->stop();
    m_sampler.close();
    m_sampler.resetStatistics();
    m_boundDrive = disk.index;
    m_activityChart->reset();
    m_speedChart->reset();

    QString error;
    // On failure the timer stays stopped and the drive number goes back to -1, so a tick still
    // waiting in the event queue does nothing.
    if (!m_sampler.open(disk.index, &error)) {
        setAllValues(QStringLiteral("-"));
        showDescription(error);
        m_boundDrive = -1;
        return false;
    }

    const QStringList letters = driveLetters(disk.index);
    // Mount folders may hold spaces: a comma keeps them apart.
    const QString lettersText = letters.join(QStringLiteral(", "));
    const QString bound = LocalizedStrings::diskName(disk);
    // All five texts are put in by a single arg call, so a percent sign in a model name or mount
    // path is not read as a placeholder.
    QString description = tr("%1 (%2). Volumes on this disk: %3. Source: %4, instance: %5.")
                              .arg(bound, disk.model.isEmpty() ? tr("Unknown") : disk.model,
                                   letters.isEmpty() ? tr("(none mounted)") : lettersText,
                                   sourceName(m_sampler.backend, m_sampler.sourceFile()), m_sampler.instanceName);
    const int systemDrive = driveHoldingSystemRoot();
    // The note appears only when the root file system was found and lies on another drive than the
    // bound one.
    const bool noted = systemDrive >= 0 && systemDrive != m_boundDrive;
    if (noted) {
        const QString system
            = LocalizedStrings::diskName(systemDrive, platform::currentBackend().storage().deviceNode(systemDrive));
        // A disk without mounted volumes gets its own wording, as there is no list to name. Each
        // placeholder that occurs twice is filled in both places.
        description += letters.isEmpty()
            ? tr("\n\nNote: the root file system (/) is on %1, not on %2. Files copied to it only show up here when "
                 "you select %1. %2 holds no mounted file system.")
                  .arg(system, bound)
            : tr("\n\nNote: the root file system (/) is on %1, not on %2. Files copied to it only show up here when "
                 "you select %1. %2 covers %3 only.")
                  .arg(system, bound, lettersText);
    }
    showDescription(description);
    // The hint label is reused between disks, so the amber of an earlier note has to be taken off
    // when this disk has none.
    if (noted)
        setThemedStyle(m_hint, QColor(180, 83, 9));
    else
        clearThemedStyle(m_hint);

    m_timer->start();
    // The timer first fires after 500 ms; this queued call takes a reading as soon as the event
    // loop runs again, after setDisk has returned. If the disk is unbound before that, the checks
    // in onSampleTick drop the call.
    QMetaObject::invokeMethod(this, &DiskPerformanceTabWidget::onSampleTick, Qt::QueuedConnection);
    return true;
}

void DiskPerformanceTabWidget::clearDisk()
{
    m_timer->stop();
    m_sampler.close();
    m_boundDrive = -1;
    setAllValues(QStringLiteral("-"));
    showDescription(tr("Select a disk, open Disk Performance, and wait about 1 second for live data."));
    m_activityChart->reset();
    m_speedChart->reset();
}

void DiskPerformanceTabWidget::stopMonitoring()
{
    // There is no way to resume from here: sampling again takes a call of setDisk, which resets
    // the statistics and empties the curves.
    m_timer->stop();
    m_sampler.close();
    m_boundDrive = -1;
}

// Fills sample from the source the sampler opened. On false, error is what onSampleTick shows in
// place of the description.
bool DiskPerformanceTabWidget::takeReading(PerfSample& sample, QString& error)
{
    switch (m_sampler.backend) {
    case 1:
        return m_sampler.sampleViaPdh(sample, &error);
    case 2:
        return m_sampler.sampleViaWmi(sample, &error);
    case 3: {
        const bool wmiRead = m_sampler.sampleViaWmi(sample, &error);
        // One figure above zero is enough to accept the reading. A disk that is really idle
        // therefore goes through both sources on each tick.
        if (wmiRead && (sample.readBytesPerSec + sample.writeBytesPerSec > 0 || sample.busyPercent > 0))
            return true;
        // An all-zero management reading is often stale: take the counters instead,
        // without counting the zero reading in the averages.
        if (wmiRead && m_sampler.averagedSamples > 0)
            --m_sampler.averagedSamples;
        // Nothing of the first attempt may remain: without this, its error text could stand beside
        // a successful second reading.
        sample = PerfSample();
        error.clear();
        return m_sampler.sampleViaPdh(sample, &error);
    }
    default:
        error.clear();
        return false;
    }
}

void DiskPerformanceTabWidget::onSampleTick()
{
    // The timer, the queued call from setDisk and outside callers of this slot all come through
    // here, possibly after the disk was unbound.
    if (m_boundDrive < 0 || m_sampler.backend == 0 || m_sampler.diskIndex < 0 || m_sampler.instanceName.isEmpty())
        return;
    PerfSample sample;
    QString error;
    // A failed reading replaces only the description; rows and curves keep their last state, and
    // the next tick tries again.
    if (!takeReading(sample, error)) {
        showDescription(error);
        return;
    }
    const double transfer = sample.readBytesPerSec + sample.writeBytesPerSec;
    // Totals, averages and peak are the sampler's own fields, so they are read only after
    // takeReading has run.
    m_values[ReadTotal]->setText(formatByteTotal(m_sampler.totalReadBytes));
    m_values[WriteTotal]->setText(formatByteTotal(m_sampler.totalWriteBytes));
    m_values[CurrentSpeed]->setText(formatTransferRate(transfer));
    m_values[AverageSpeed]->setText(formatTransferRate(m_sampler.avgBytesPerSec));
    m_values[PeakSpeed]->setText(formatTransferRate(m_sampler.peakBytesPerSec));
    m_values[CurrentActivity]->setText(QStringLiteral("%1%").arg(sample.busyPercent, 0, 'f', 1));
    m_values[AverageActivity]->setText(QStringLiteral("%1%").arg(m_sampler.avgBusyPercent, 0, 'f', 1));

    // One time stamp serves both curves, so their points line up.
    const qint64 now = m_now();
    m_activityChart->addSample(now, sample.busyPercent);
    // The chart's unit is 1024 × 1024 bytes: 10485760 bytes per second is drawn as 10.
    m_speedChart->addSample(now, transfer / 1048576);
}

void DiskPerformanceTabWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange)
        refreshThemedStyles(this);
}

void DiskPerformanceTabWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_activityChart->update();
    m_speedChart->update();
    // Sent on every show event, so a receiver must expect it while sampling is already running.
    Q_EMIT liveMonitoringRequested();
}
