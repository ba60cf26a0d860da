#include "app/shell/integration.h"

#include "platform/system/systemports.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QSysInfo>

// Each image is read once per run (the application icon serves the program, its
// window and the tray): reading decodes the whole image.
QIcon loadAssetIcon(const QString& fileName)
{
    static QHash<QString, QIcon> loaded;
    const auto found = loaded.constFind(fileName);
    if (found != loaded.constEnd())
        return *found;
    const QString path = QStringLiteral(":/assets/") + fileName;
    // QIcon of a missing file is not null until painted; test the resource itself.
    QIcon icon;
    if (!fileName.isEmpty() && QFile::exists(path))
        icon = QIcon(path);
    if (icon.isNull())
        icon = QIcon();
    loaded.insert(fileName, icon);
    return icon;
}

QString machineId()
{
    QByteArray identity = QSysInfo::machineUniqueId();
    if (identity.isEmpty())
        identity = QSysInfo::machineHostName().toUtf8() + QSysInfo::prettyProductName().toUtf8();
    const QByteArray hex = QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex();
    return QString::fromLatin1(hex.left(16)).toUpper();
}

bool enableShutdownPrivilege()
{
    const auto& power = platform::systemPorts().power;
    return power && power->enableShutdownPrivilege();
}

bool performPowerAction(int action, QString* error)
{
    struct Step {
        int action;
        platform::PowerRequest request;
        const char* failure;
    };
    static const Step steps[] = {
        {CriticalPowerShutdown, platform::PowerRequest::Shutdown, "Shutdown request failed."},
        {CriticalPowerRestart, platform::PowerRequest::Restart, "Restart request failed."},
        {CriticalPowerSleep, platform::PowerRequest::Sleep, "Sleep/hibernate request failed."},
        {CriticalPowerHibernate, platform::PowerRequest::Hibernate, "Sleep/hibernate request failed."},
    };
    for (const Step& step : steps) {
        if (step.action != action)
            continue;
        // The request goes out whether or not the privilege could be enabled.
        enableShutdownPrivilege();
        const auto& power = platform::systemPorts().power;
        if (power && power->request(step.request))
            return true;
        if (error)
            *error = QLatin1String(step.failure);
        return false;
    }
    return true; // no action, or one this program does not know
}
