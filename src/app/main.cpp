#include "disk/displaynames.h"
#include "disk/diskscanworker.h"
#include "platform/backend.h"

#include <QCoreApplication>
#include <QTextStream>

// Until the main window exists the program runs one disk scan on the selected
// platform backend and prints each scored record.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tolvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Tolvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.14.0-mvp"));

    QString error;
    auto backend = platform::createBackendFromEnvironment(QStringLiteral(KESTROVA_DEFAULT_SIM_DIR), &error);
    QTextStream out(stdout);
    if (!backend) {
        QTextStream(stderr) << "[Kestrova] " << error << '\n';
        return 1;
    }
    platform::installBackend(backend);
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
                       .arg(QString::number(d.healthScore), healthLevelName(d.healthLevel), d.healthSummary);
        }
    });
    worker.startScan();
    return exitCode;
}
