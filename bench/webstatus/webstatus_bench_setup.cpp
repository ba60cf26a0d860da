// Prepares the home folder the status-server benchmark starts the program in: the
// settings (status server on the given port with a password, no start-up update
// check, no timer cycles, so the documents stay the same while they are measured)
// and a history database filled as a month of monitoring leaves it: a sample of
// every simulated drive every 5 minutes and an alert every hour. Run it with the
// program's environment (HOME, XDG_*, KESTROVA_PLATFORM=sim, KESTROVA_SIM_DIR).
//
//   bench_webstatus_setup --port N --password TEXT [--days N]   (30 days by default)

#include "app/history/historydatabase.h"
#include "app/settings/appsettings.h"
#include "disk/diskscanworker.h"
#include "platform/backend.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

// Should divide 60 evenly, because fillHistory() derives its steps per hour from it by integer
// division.
constexpr int kMinutesBetweenSamples = 5;

// Takes the argument after the first match as it stands, even if it is another option. A name that
// is missing or comes last gives the fallback.
QString optionValue(const QStringList& arguments, const QString& name, const QString& fallback = {})
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : fallback;
}

// No event loop runs here, so the list holds only what scanFinished delivers before startScan()
// returns.
QList<DiskInfo> scanDisks()
{
    QList<DiskInfo> found;
    DiskScanWorker worker;
    QObject::connect(&worker, &DiskScanWorker::scanFinished, [&found](const QList<DiskInfo>& disks) { found = disks; });
    worker.startScan();
    return found;
}

AlertRecord hourlyAlert(const DiskInfo& disk, const QDateTime& at, int hour)
{
    AlertRecord alert;
    alert.diskKey = HistoryDatabase::diskKey(disk);
    alert.alertAt = at;
    const QString name = disk.model.trimmed().isEmpty() ? QStringLiteral("Disk %1").arg(disk.index) : disk.model.trimmed();
    // Every third hour is a health alert, the rest are temperature alerts of 45 to 51 °C: hour 9
    // is critical, hour 8 warns at 46 °C.
    if (hour % 3 == 0) {
        alert.alertType = QStringLiteral("health_score");
        alert.severity = QStringLiteral("critical");
        alert.message = QStringLiteral("%1: health score %2 is below the critical threshold.").arg(name).arg(disk.healthScore);
    } else {
        alert.alertType = QStringLiteral("temperature");
        alert.severity = QStringLiteral("warning");
        alert.message = QStringLiteral("%1: temperature %2 °C reached the warning threshold.").arg(name).arg(45 + hour % 7);
    }
    return alert;
}

// Writes from the oldest moment to the newest, ending five minutes before now. For 30 days that is
// 8640 samples per drive and 720 alerts in total. The drive list must not be empty, since the
// alert's drive is picked by a remainder of its size.
void fillHistory(HistoryDatabase& history, const QList<DiskInfo>& disks, int days)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const int samples = days * 24 * 60 / kMinutesBetweenSamples;
    // Lives until the function returns, so every write below falls within the one batch.
    HistoryDatabase::WriteBatch batch(history);
    for (const DiskInfo& disk : disks)
        history.upsertDiskProfile(disk);
    for (int step = samples; step > 0; --step) {
        const QDateTime at = now.addSecs(-qint64(step) * kMinutesBetweenSamples * 60);
        // insertSample() is given no time, so the database clock is moved to the sample's moment
        // first.
        history.setClock([at] { return at; });
        for (const DiskInfo& disk : disks)
            history.insertSample(disk);
        // 60 / 5 makes 12 steps an hour, so steps 12, 24, 36 and so on carry an alert. The hour
        // counts back from now, and with two drives odd hours go to the second one.
        if (step % (60 / kMinutesBetweenSamples) == 0) {
            const int hour = step / (60 / kMinutesBetweenSamples);
            history.insertAlert(hourlyAlert(disks.at(hour % disks.size()), at.toLocalTime(), hour));
        }
    }
    // The database object is shared and outlives this call, so its clock must not stay at the last
    // sample's time.
    history.setClock([] { return QDateTime::currentDateTimeUtc(); });
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Qt derives settings and data locations from these names, so they are set before either store
    // is opened.
    QCoreApplication::setApplicationName(QStringLiteral("Tolvane"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tolvane"));
    const QStringList arguments = app.arguments();
    bool portOk = false;
    const int port = optionValue(arguments, QStringLiteral("--port")).toInt(&portOk);
    const QString password = optionValue(arguments, QStringLiteral("--password"));
    // A value of 0, a negative one or text that is not a number becomes one day.
    const int days = qMax(1, optionValue(arguments, QStringLiteral("--days"), QStringLiteral("30")).toInt());
    if (!portOk || port <= 0 || port > 65535 || password.isEmpty()) {
        std::fprintf(stderr, "usage: bench_webstatus_setup --port N --password TEXT [--days N]\n");
        return 2;
    }

    QString error;
    auto backend = platform::createBackendFromEnvironment(QString(), &error);
    if (!backend) {
        std::fprintf(stderr, "no storage backend: %s\n", qPrintable(error));
        return 1;
    }
    // Installed ahead of the scan, which is meant to find this backend's drives.
    platform::installBackend(backend);
    const QList<DiskInfo> disks = scanDisks();
    // Stops before the settings are saved, and guarantees fillHistory() at least one drive.
    if (disks.isEmpty()) {
        std::fprintf(stderr, "no drives found\n");
        return 1;
    }

    // Starts from the stored settings, so those not assigned below keep their values.
    AppSettings settings = AppSettings::load();
    settings.webStatusEnabled = true;
    settings.webStatusPort = port;
    settings.webStatusLocalhostOnly = true;
    settings.webStatusPassword = password;
    settings.monitorEnabled = false;
    settings.checkUpdatesOnStartup = false;
    settings.save();

    HistoryDatabase& history = HistoryDatabase::instance();
    if (!history.open()) {
        std::fprintf(stderr, "cannot open the history database\n");
        return 1;
    }
    fillHistory(history, disks, days);
    QTextStream(stdout) << "history: " << disks.size() << " drives, " << days << " days in " << history.databasePath()
                        << Qt::endl;
    return 0;
}
