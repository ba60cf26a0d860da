/*
 * Asks logind over the system D-Bus whether the machine may power off, and sends it the power
 * requests. Both methods build their message with the same helper and block until the reply
 * arrives. They keep no state between them: without a bus connection each returns false, and a
 * refused request shows in its own reply.
 */
#include "platform/system/powercontrol.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>

namespace platform {

namespace {

const char kService[] = "org.freedesktop.login1";
const char kPath[] = "/org/freedesktop/login1";
const char kInterface[] = "org.freedesktop.login1.Manager";

QDBusMessage managerCall(const char* method)
{
    return QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath), QLatin1String(kInterface),
                                          QLatin1String(method));
}

} // namespace

// logind authorises through polkit; "yes" or "challenge" means a request can go out.
bool LogindPowerControl::enableShutdownPrivilege()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    // An error reply, such as logind not running, makes the QDBusReply invalid and so counts as
    // "no".
    const QDBusReply<QString> reply = bus.call(managerCall("CanPowerOff"));
    return reply.isValid() && (reply.value() == QLatin1String("yes") || reply.value() == QLatin1String("challenge"));
}

bool LogindPowerControl::request(PowerRequest request)
{
    const char* method = "PowerOff";
    switch (request) {
    case PowerRequest::Shutdown: method = "PowerOff"; break;
    case PowerRequest::Restart: method = "Reboot"; break;
    case PowerRequest::Sleep: method = "Suspend"; break;
    case PowerRequest::Hibernate: method = "Hibernate"; break;
    }
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = managerCall(method);
    call << false; // not interactive: an unattended alert cannot answer a polkit prompt
    const QDBusMessage reply = bus.call(call);
    // A plain reply means logind accepted the request; a refusal or a timeout comes back as an
    // error message.
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace platform
