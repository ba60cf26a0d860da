#include "app/shell/startup.h"
#include "disk/displaynames.h"
#include "disk/diskscanworker.h"
#include "platform/backend.h"

#include <QTextStream>

namespace {

// The step that builds the main window (see MainWindowStep). Until the window is
// part of the program it stays empty and the start ends in printWindowlessScan.
MainWindowStep mainWindowStep()
{
    return {};
}

// KESTROVA_PLATFORM=sim|linux (and KESTROVA_SIM_DIR) choose the drives; the
// window step begins with this too.
std::shared_ptr<platform::Backend> installPlatformBackend()
{
    QString error;
    auto backend = platform::createBackendFromEnvironment(QStringLiteral(KESTROVA_DEFAULT_SIM_DIR), &error);
    if (!backend)
        QTextStream(stderr) << "[Kestrova] " << error << '\n';
    else
        platform::installBackend(backend);
    return backend;
}

// Without a window: one disk scan on the selected platform backend, each scored
// record printed.
int printWindowlessScan(const StartOptions&)
{
    const auto backend = installPlatformBackend();
    if (!backend)
        return 1;
    QTextStream out(stdout);
    out << "[Kestrova] platform backend: " << backend->name() << '\n';

    DiskScanWorker worker;
    int exitCode = 0;
    QObject::connect(&worker, &DiskScanWorker::scanProgress, [&](const QString& m) { out << "[Kestrova] " << m << '\n'; });
    QObject::connect(&worker, &DiskScanWorker::scanFailed, [&](const QString& m) {
        out << "[Kestrova] " << m << '\n';
        exitCode = 2;
    });
    QObject::connect(&worker, &DiskScanWorker::scanFinished, [&](const QList<DiskInfo>& disks) {
        for (const DiskInfo& d : disks) {
            out << QStringLiteral("%1  %2  serial %3  fw %4  %5  %6  sectors %7/%8  temp %9 C\n")
                       .arg(d.devicePath, d.model, d.serial, d.firmware, busTypeName(d.busType),
                            formatBytes(d.sizeBytes), QString::number(d.logicalSectorSize),
                            QString::number(d.physicalSectorSize), QString::number(d.temperatureC));
            out << QStringLiteral("    health %1 (%2): %3\n")
                       .arg(formatValueOrNa(d.healthScore), healthLevelName(d.healthLevel), d.healthSummary);
        }
    });
    worker.startScan();
    return exitCode;
}

} // namespace

int main(int argc, char* argv[])
{
    return runKestrova(argc, argv, mainWindowStep(), printWindowlessScan);
}
