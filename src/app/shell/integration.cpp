#include "app/shell/integration.h"

#include "platform/system/systemports.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSysInfo>

QIcon loadAssetIcon(const QString& fileName)
{
    const QString path = QStringLiteral(":/assets/") + fileName;
    // QIcon of a missing file is not null until painted; test the resource itself.
    if (fileName.isEmpty() || !QFile::exists(path))
        return QIcon();
    QIcon icon(path);
    return icon.isNull() ? QIcon() : icon;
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
    platform::PowerRequest request;
    QString failure;
    switch (action) {
    case CriticalPowerShutdown:
        request = platform::PowerRequest::Shutdown;
        failure = QStringLiteral("Shutdown request failed.");
        break;
    case CriticalPowerRestart:
        request = platform::PowerRequest::Restart;
        failure = QStringLiteral("Restart request failed.");
        break;
    case CriticalPowerSleep:
        request = platform::PowerRequest::Sleep;
        failure = QStringLiteral("Sleep/hibernate request failed.");
        break;
    case CriticalPowerHibernate:
        request = platform::PowerRequest::Hibernate;
        failure = QStringLiteral("Sleep/hibernate request failed.");
        break;
    default:
        return true;
    }
    const auto& power = platform::systemPorts().power;
    // The request goes out whether or not the privilege could be enabled.
    enableShutdownPrivilege();
    if (power && power->request(request))
        return true;
    if (error)
        *error = failure;
    return false;
}
