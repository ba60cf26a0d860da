// Runs one panic backup as the program does on a critical alert: the destination and
// the paths to copy are the arguments. Prints the backup folder, or "FAILED <why>".
#include "services/backup/backupjobs.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.size() < 2)
        return 2;
    AppSettings settings;
    settings.panicBackupEnabled = true;
    settings.panicBackupDestination = arguments.takeFirst();
    settings.panicBackupPaths = arguments;
    QString error;
    const QString folder = runPanicBackup(settings, &error);
    QTextStream(stdout) << (folder.isEmpty() ? QStringLiteral("FAILED ") + error : folder) << Qt::endl;
    return folder.isEmpty() ? 1 : 0;
}
