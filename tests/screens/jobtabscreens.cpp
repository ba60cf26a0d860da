// Screens of the job tabs after a finished job, and of the Vendor / FARM tab. The
// jobs run on simulated drives whose time passes only when they wait, so a scan of
// the whole drive takes no real time.
#include "screens/screenregistry.h"
#include "screens/screenwindow.h"

#include "disk/spacescan/spacescanresult.h"
#include "mainwindow/kestrova.h"
#include "platform/backend.h"
#include "platform/jobs/jobclock.h"
#include "platform/sim/simbackend.h"
#include "views/prompter.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QSpinBox>

using screens::ScreenContext;

namespace {

// Answers Yes to the jobs' questions while a screen starts its job.
class YesPrompter : public Prompter {
public:
    YesPrompter() { setPrompter(this); }
    ~YesPrompter() override { setPrompter(nullptr); }
    MessageBoxAnswer showMessageBox(QWidget*, const MessageBoxRequest&) override { return {QMessageBox::Yes, -1}; }
    std::optional<QString> getText(QWidget*, const TextInputRequest&) override { return std::nullopt; }
    QString getFileName(QWidget*, const FileDialogRequest&) override { return QString(); }
    void showTrayMessage(QSystemTrayIcon*, const TrayMessage&) override {}
};

// The simulated drives of the screens, their jobs on a clock that moves only when
// a job waits. Installed once, before the first job screen builds its window.
void useInstantJobClock()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QList<platform::SimDriveSpec> drives;
    QString error;
    if (platform::loadSimDriveFolder(QString::fromLocal8Bit(qgetenv("KESTROVA_SIM_DIR")), &drives, &error))
        platform::installBackend(std::make_shared<platform::SimBackend>(drives, true,
                                                                         std::make_shared<platform::ManualJobClock>()));
}

// Clicks the button and waits until the job has ended (its button is enabled again).
void runJob(Kestrova& window, const char* start, const char* doneWhenEnabled)
{
    YesPrompter yes;
    auto* button = window.findChild<QPushButton*>(QLatin1String(start));
    auto* done = window.findChild<QWidget*>(QLatin1String(doneWhenEnabled));
    button->click();
    QElapsedTimer timer;
    timer.start();
    while (!done->isEnabled() && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The window on a job tab with drive `drive` selected.
std::unique_ptr<Kestrova> jobTab(const ScreenContext& c, const char* page, int drive)
{
    useInstantJobClock();
    std::unique_ptr<Kestrova> window = screens::windowOnTab(c, page);
    auto* list = window->findChild<QListWidget*>(QStringLiteral("diskListWidget"));
    for (int row = 0; row < list->count(); ++row) {
        if (c.disks.value(list->item(row)->data(Qt::UserRole).toInt()).index == drive)
            list->setCurrentRow(row);
    }
    return window;
}

// A quick scan of the failing WD disk (a slow block at its start).
KESTROVA_SCREEN("mainwindow-tab-bad-sectors-results", QSize(),
                [](const ScreenContext& c) -> std::unique_ptr<QWidget> {
                    auto window = jobTab(c, "sectorScanTab", 4);
                    runJob(*window, "btnQuickScan", "btnQuickScan");
                    return window;
                });

KESTROVA_SCREEN("mainwindow-tab-disk-performance-results", QSize(),
                [](const ScreenContext& c) -> std::unique_ptr<QWidget> {
                    auto window = jobTab(c, "benchmarkTab", 0);
                    window->findChild<QSpinBox*>(QStringLiteral("spinBenchmarkSize"))->setValue(64);
                    runJob(*window, "btnStartBenchmark", "btnStartBenchmark");
                    return window;
                });

KESTROVA_SCREEN("mainwindow-tab-self-test-results", QSize(),
                [](const ScreenContext& c) -> std::unique_ptr<QWidget> {
                    auto window = jobTab(c, "selfTestTab", 0);
                    runJob(*window, "btnShortSelfTest", "btnShortSelfTest");
                    return window;
                });

// The simulated volumes are not folders on this machine: the tab shows a result
// as the quick scan of drive 0's root file system would deliver it.
KESTROVA_SCREEN("mainwindow-tab-storage-results", QSize(),
                [](const ScreenContext& c) -> std::unique_ptr<QWidget> {
                    auto window = jobTab(c, "storageTab", 0);
                    SpaceScanResult result;
                    result.rootPath = QStringLiteral("/");
                    result.totalBytes = 105089261568ULL;
                    result.freeBytes = 61847529472ULL;
                    const QList<QPair<QString, quint64>> items = {{"usr", 17ULL << 30}, {"var", 9ULL << 30},
                                                                  {"opt", 6ULL << 30}, {"swap.img", 4ULL << 30},
                                                                  {"boot", 1ULL << 30}, {"etc", 30ULL << 20}};
                    for (const auto& [name, size] : items)
                        result.entries << SpaceEntry{"/" + name, name, size, !name.contains('.')};
                    result.summary = QStringLiteral("Scanned 6 top-level items on / (40.27 GB used / 97.87 GB total).");
                    window->onStorageScanFinished(result);
                    return window;
                });

// Drive 0, a Seagate disk: its FARM log decoded above the attribute digest.
KESTROVA_SCREEN("mainwindow-tab-vendor", QSize(), [](const ScreenContext& c) -> std::unique_ptr<QWidget> {
    return jobTab(c, "vendorTab", 0);
});

} // namespace
