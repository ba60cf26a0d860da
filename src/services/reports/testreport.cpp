#include "services/reports/testreport.h"

#include "app/shell/integration.h"
#include "app/shell/version.h"
#include "platform/security/privatefiles.h"
#include "services/reports/reportfile.h"
#include "services/reports/reportvalues.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QSysInfo>

namespace {

QString diskLine(const DiskInfo& disk)
{
    const QString model = disk.model.trimmed().isEmpty() ? QStringLiteral("(unknown)") : disk.model;
    const QString serial = disk.serial.trimmed().isEmpty() ? QStringLiteral("-") : disk.serial;
    // All fields in one substitution, so "%2" inside a model name stays text.
    return QStringLiteral("[%1] %2  SN:%3  Temp:%4  SMART:%5/%6")
        .arg(diskTag(disk), model, serial, reportTemperatureText(disk.temperatureC),
             disk.smartSupported ? QStringLiteral("yes") : QStringLiteral("no"),
             disk.smartEnabled ? QStringLiteral("on") : QStringLiteral("off"));
}

// Fills what the caller left out, so an empty stamp never gives an empty file-name
// stamp (which every later save would overwrite) or an empty machine line.
TestReportStamp completed(TestReportStamp stamp)
{
    if (!stamp.generatedAt.isValid())
        stamp.generatedAt = QDateTime::currentDateTime();
    if (stamp.machineId.isEmpty())
        stamp.machineId = machineId();
    return stamp;
}

} // namespace

QString buildTestReport(const QList<DiskInfo>& disks, const QString& extraSection, const TestReportStamp& given)
{
    const TestReportStamp stamp = completed(given);
    QStringList lines;
    lines << QStringLiteral("======== Tolvane Test Report ========")
          << QStringLiteral("Application: %1").arg(programVersionText())
          << QStringLiteral("Date and time: %1").arg(stamp.generatedAt.toString(Qt::ISODate))
          << QStringLiteral("Executable: %1").arg(QCoreApplication::applicationFilePath()) << QString()
          << QStringLiteral("--- Operating system ---")
          << QStringLiteral("Product: %1 %2").arg(QSysInfo::prettyProductName(), QSysInfo::currentCpuArchitecture())
          << QStringLiteral("Kernel: %1 %2").arg(QSysInfo::kernelType(), QSysInfo::kernelVersion())
          << QStringLiteral("Machine ID: %1").arg(stamp.machineId) << QString()
          << QStringLiteral("--- Detected physical disks (%1) ---").arg(disks.size());
    for (const DiskInfo& disk : disks)
        lines << diskLine(disk);
    lines << QString();
    const QString extra = extraSection.trimmed();
    if (!extra.isEmpty())
        lines << extra << QString();
    lines << QStringLiteral("End of report");
    return lines.join(QLatin1Char('\n'));
}

bool autoSaveTestReport(const TestReportAutoSave& settings, const QList<DiskInfo>& disks, const QString& extraSection,
                        const TestReportStamp& given, QString* savedPath, QString* error)
{
    if (!settings.enabled)
        return true;
    const TestReportStamp stamp = completed(given);

    // The default folder is the program's own; a folder the user chose is left as it is.
    // Either way, what the program creates is private: the report names disks and the machine.
    const QString chosen = settings.folder.trimmed();
    const QString programFolder = QDir::homePath() + QStringLiteral("/Documents/Kestrova");
    const QString folder = chosen.isEmpty() ? programFolder + QStringLiteral("/Reports") : chosen;
    if (platform::prepareFolder(folder, chosen.isEmpty() ? programFolder : QString()) != platform::FolderProblem::None)
        return failReport(error, QStringLiteral("Unable to create report folder."));

    const QString fileName =
        QStringLiteral("kestrova_test_report_%1.txt").arg(stamp.generatedAt.toString(QStringLiteral("yyyyMMdd_HHmmss")));
    // Never through a link at the report's name: a folder the user chose may be shared.
    const QString path = QDir(folder).filePath(fileName);
    QFile file(path);
    if (!platform::openOwnFileForWriting(file, QIODevice::Text))
        return failReport(error, QStringLiteral("Unable to write report file."));

    const QByteArray bytes = buildTestReport(disks, extraSection, stamp).toUtf8();
    // A full disk may only show when the buffered bytes are flushed.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return failReport(error, QStringLiteral("Incomplete write."));
    file.close();
    if (savedPath)
        *savedPath = QFileInfo(path).absoluteFilePath();
    return true;
}
