/*
 * Sets the system clock from one UDP request and its matching reply. The server name is resolved,
 * a request with a random transmit time is sent, and datagrams are read until checkSntpReply
 * accepts one, rejects one or the wait ends. Port and wait come from the shared g_timing, which an
 * override object swaps and later restores.
 */
#include "services/time/sntpclient.h"

#include "platform/system/systemports.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QUdpSocket>
#include <QtEndian>

// The translation context of the client's texts.
class SntpClient {
    Q_DECLARE_TR_FUNCTIONS(SntpClient)
};

namespace {

SntpClientTiming g_timing;

QHostAddress resolve(const QString& server)
{
    // An address literal is used directly, without a name lookup.
    const QHostAddress literal(server);
    if (!literal.isNull())
        return literal;
    const QList<QHostAddress> addresses = QHostInfo::fromName(server).addresses();
    return addresses.isEmpty() ? QHostAddress() : addresses.first();
}

} // namespace

SntpClientTimingOverride::SntpClientTimingOverride(SntpClientTiming timing)
    : previous_(g_timing)
{
    // The previous timing was saved in the initializer list, before this overwrite, so the
    // destructor can put it back.
    g_timing = timing;
}

SntpClientTimingOverride::~SntpClientTimingOverride()
{
    g_timing = previous_;
}

QString defaultNtpServer()
{
    return QStringLiteral("pool.ntp.org");
}

QByteArray buildSntpRequest(quint64 transmitTimestamp)
{
    QByteArray request(48, '\0');
    // 0x1B is binary 00 011 011: leap indicator 0, version 3, mode 3 (client).
    request[0] = char(0x1B);
    // The transmit timestamp fills the last eight bytes, 40 to 47, in network byte order.
    qToBigEndian(transmitTimestamp, request.data() + 40);
    return request;
}

bool syncSystemClockFromNtp(const QString& server, QString* errorText)
{
    const auto fail = [errorText](const QString& message) {
        if (errorText)
            *errorText = message;
        return false;
    };
    QString name = server.trimmed();
    if (name.isEmpty())
        name = defaultNtpServer();

    const QHostAddress address = resolve(name);
    // A random transmit time that the server must echo: an answer to another request,
    // or a forged one that does not know it, is not believed.
    const quint64 transmit = QRandomGenerator::system()->generate64() | 1;
    const QByteArray request = buildSntpRequest(transmit);
    const quint16 port = g_timing.port;
    QUdpSocket socket;
    // The socket is bound to the server's address family, with port 0 letting the system choose a
    // local port. A failed lookup gives a null address and ends in the same send error.
    const bool bound = !address.isNull()
        && socket.bind(address.protocol() == QAbstractSocket::IPv6Protocol ? QHostAddress(QHostAddress::AnyIPv6)
                                                                          : QHostAddress(QHostAddress::AnyIPv4),
                       0);
    if (!bound || socket.writeDatagram(request, address, port) != request.size())
        return fail(SntpClient::tr("Failed to send NTP request to %1.").arg(name));

    // One deadline covers all waiting for replies, so ignored datagrams do not extend it. It
    // starts after the lookup and the send.
    QDeadlineTimer deadline(g_timing.waitMs);
    QDateTime serverTime;
    bool answered = false;
    while (!answered && !deadline.hasExpired()) {
        if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(int(deadline.remainingTime())))
            break;
        while (!answered && socket.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = socket.receiveDatagram();
            // Datagrams from another address or port are skipped. The tolerant comparison lets an
            // IPv4 address match its IPv6-mapped form.
            if (!datagram.senderAddress().isEqual(address, QHostAddress::TolerantConversion)
                || datagram.senderPort() != port)
                continue;
            const SntpReplyCheck check = checkSntpReply(datagram.data(), transmit, &serverTime);
            // A reply to some other request does not end the wait, whereas an invalid one fails
            // the call at once.
            if (check == SntpReplyCheck::OtherRequest)
                continue;
            if (check == SntpReplyCheck::Invalid)
                return fail(SntpClient::tr("Invalid NTP response from %1.").arg(name));
            answered = true;
        }
    }
    if (!answered)
        return fail(SntpClient::tr("NTP server %1 did not respond.").arg(name));

    int errorCode = 0;
    if (!platform::systemPorts().clock->setUtc(serverTime, &errorCode))
        return fail(SntpClient::tr("clock_settime failed (root or CAP_SYS_TIME required): errno %1").arg(errorCode));
    return true;
}
