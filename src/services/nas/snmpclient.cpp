/*
 * Asks one device for its sysDescr text over UDP and turns the BER-encoded answer into a string.
 * The request is nested from the innermost element outwards, and the reply is taken apart the
 * other way, with one reader per nesting level. The blocking call sends the request once, then
 * runs a local event loop until an accepted reply or the timer ends it. Building and parsing must
 * use the same community, because the parser compares the two.
 */
#include "services/nas/snmpclient.h"

#include "services/nas/nashosts.h"
#include "services/nas/nashttp.h"
#include "services/nas/nastiming.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>
#include <cstring>
#include <optional>

namespace {

const QByteArray sysDescrOid = QByteArray::fromHex("2b06010201010100");
constexpr quint8 tagInteger = 0x02;
constexpr quint8 tagOctetString = 0x04;
constexpr quint8 tagOid = 0x06;
constexpr quint8 tagSequence = 0x30;
constexpr quint8 tagGetResponse = 0xA2;

// Prepends each higher byte to get big-endian order. The do-while makes 0 come out as one zero
// byte, since an INTEGER needs at least one.
QByteArray berInteger(qint64 value)
{
    QByteArray bytes;
    do {
        bytes.prepend(char(value & 0xFF));
        value >>= 8;
    } while (value != 0 && value != -1);
    // A set top bit would read as negative, so 128 becomes 00 80 instead of 80.
    if (value == 0 && (quint8(bytes.at(0)) & 0x80))
        bytes.prepend('\0');
    return encodeBerTlv(tagInteger, bytes);
}

// A reader over one BER-encoded range.
class BerReader {
public:
    explicit BerReader(const QByteArray& data)
        : data_(data)
    {
    }

    bool atEnd() const { return pos_ >= data_.size(); }

    // The next element's value when it has the expected tag and lies wholly inside.
    std::optional<QByteArray> next(quint8 expectedTag)
    {
        // pos_ moves only on success, so a failed read leaves the reader where it was.
        if (data_.size() - pos_ < 2 || quint8(data_.at(pos_)) != expectedTag)
            return std::nullopt;
        qsizetype at = pos_ + 1;
        qint64 length = quint8(data_.at(at++));
        // Long form: the low seven bits count the length bytes, so 82 01 2C means 300. A count of
        // 0, the indefinite form, is refused, and the limit of 4 keeps the result well within
        // qint64.
        if (length & 0x80) {
            const int count = int(length & 0x7F);
            if (count == 0 || count > 4 || data_.size() - at < count)
                return std::nullopt;
            length = 0;
            for (int i = 0; i < count; ++i)
                length = (length << 8) | quint8(data_.at(at++));
        }
        // mid() would quietly return a shorter slice for a length running past the end, so that
        // case has to fail here.
        if (length > data_.size() - at)
            return std::nullopt;
        pos_ = at + length;
        return data_.mid(at, length);
    }

    std::optional<qint64> nextInteger()
    {
        const std::optional<QByteArray> bytes = next(tagInteger);
        if (!bytes || bytes->isEmpty() || bytes->size() > 8)
            return std::nullopt;
        // Two's complement, big-endian: gathered unsigned (shifting a negative number is
        // undefined), then sign-extended from the element's width.
        quint64 bits = 0;
        for (const char byte : *bytes)
            bits = (bits << 8) | quint8(byte);
        const int width = int(bytes->size()) * 8;
        // FF 7F is gathered as 0xFF7F, and filling the bits above 16 gives -129. Eight bytes need
        // no filling, and a shift by 64 would be undefined.
        if (width < 64 && (quint8(bytes->at(0)) & 0x80))
            bits |= ~quint64(0) << width;
        qint64 value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    QByteArray data_;
    qsizetype pos_ = 0;
};

QString effectiveCommunity(const QString& community)
{
    return community.isEmpty() ? defaultSnmpCommunity() : community;
}

} // namespace

QByteArray encodeBerTlv(quint8 tag, const QByteArray& value)
{
    QByteArray out(1, char(tag));
    const qsizetype length = value.size();
    if (length < 0x80) {
        out += char(length);
    } else {
        // A value of 300 bytes gets the length bytes 01 2C, preceded by 82 for their count.
        QByteArray lengthBytes;
        for (qsizetype rest = length; rest > 0; rest >>= 8)
            lengthBytes.prepend(char(rest & 0xFF));
        out += char(0x80 | lengthBytes.size());
        out += lengthBytes;
    }
    return out + value;
}

QByteArray buildSnmpSysDescrRequest(const QString& community)
{
    const QByteArray varBind = encodeBerTlv(tagSequence, encodeBerTlv(tagOid, sysDescrOid) + QByteArray::fromHex("0500"));
    // The integers are request-id, error-status and error-index, the order in which the parser
    // reads them back from the reply.
    const QByteArray pdu =
        encodeBerTlv(0xA0, berInteger(1) + berInteger(0) + berInteger(0) + encodeBerTlv(tagSequence, varBind));
    return encodeBerTlv(tagSequence, berInteger(1) + encodeBerTlv(tagOctetString, community.toUtf8()) + pdu);
}

// Apart from a differing request-id, a message that cannot be parsed or fails a check still
// returns Answer with sysDescr untouched, so the caller stops waiting and finds no text.
SnmpReplyMatch parseSnmpSysDescrReply(const QByteArray& datagram, const QString& community, QString* sysDescr)
{
    BerReader outer(datagram);
    const std::optional<QByteArray> message = outer.next(tagSequence);
    if (!message)
        return SnmpReplyMatch::Answer;
    BerReader fields(*message);
    const std::optional<qint64> version = fields.nextInteger();
    const std::optional<QByteArray> replyCommunity = fields.next(tagOctetString);
    const std::optional<QByteArray> pdu = fields.next(tagGetResponse);
    if (!version || !replyCommunity || !pdu)
        return SnmpReplyMatch::Answer;
    BerReader pduFields(*pdu);
    const std::optional<qint64> requestId = pduFields.nextInteger();
    // Tested before community and error-status, so a late reply to another request is skipped
    // whatever those say. A missing request-id ends as Answer further down.
    if (requestId && *requestId != 1)
        return SnmpReplyMatch::OtherRequest;
    const std::optional<qint64> errorStatus = pduFields.nextInteger();
    const std::optional<qint64> errorIndex = pduFields.nextInteger();
    const std::optional<QByteArray> bindings = pduFields.next(tagSequence);
    if (*version != 1 || *replyCommunity != community.toUtf8() || !requestId || errorStatus != qint64(0)
        || !errorIndex || !bindings)
        return SnmpReplyMatch::Answer;
    BerReader bindingList(*bindings);
    const std::optional<QByteArray> binding = bindingList.next(tagSequence);
    if (!binding)
        return SnmpReplyMatch::Answer;
    BerReader pair(*binding);
    const std::optional<QByteArray> oid = pair.next(tagOid);
    const std::optional<QByteArray> value = pair.next(tagOctetString);
    if (oid == sysDescrOid && value && sysDescr)
        *sysDescr = QString::fromUtf8(*value);
    return SnmpReplyMatch::Answer;
}

bool snmpGetSysDescr(const QString& host, const QString& community, QString* description, QString* error)
{
    const QString used = effectiveCommunity(community);
    const QByteArray request = buildSnmpSysDescrRequest(used);
    // Parses address literals only: a host name gives a null address and ends in the send error
    // below, without a lookup.
    const QHostAddress address(host.trimmed());
    const quint16 port = nasClientTiming().snmpPort;

    // Bound to the host's own family, so IPv6 boxes are reachable too.
    QUdpSocket socket;
    const bool bound = !address.isNull()
        && socket.bind(address.protocol() == QAbstractSocket::IPv6Protocol ? QHostAddress(QHostAddress::AnyIPv6)
                                                                          : QHostAddress(QHostAddress::AnyIPv4),
                       0);
    if (!bound || socket.writeDatagram(request, address, port) < request.size()) {
        if (error)
            *error = NasClient::tr("Failed to send SNMP datagram.");
        return false;
    }

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool answered = false;
    QString found;
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QUdpSocket::readyRead, &loop, [&] {
        // Qt does not signal readyRead for further datagrams until the pending one is read, so
        // strays must be read and dropped too. They do not restart the timer, which keeps the
        // total wait bounded.
        while (!answered && socket.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = socket.receiveDatagram();
            if (!datagram.senderAddress().isEqual(address, QHostAddress::TolerantConversion)
                || datagram.senderPort() != port)
                continue;
            if (parseSnmpSysDescrReply(datagram.data(), used, &found) == SnmpReplyMatch::OtherRequest)
                continue;
            answered = true;
            loop.quit();
        }
    });
    timer.start(nasClientTiming().waitMs);
    loop.exec();

    if (!answered) {
        if (error)
            *error = NasClient::tr("SNMP timeout (UDP/161).");
        return false;
    }
    // Covers both a reply that failed a check and one whose description is an empty string.
    if (found.isEmpty()) {
        if (error)
            *error = NasClient::tr("SNMP response did not contain sysDescr.");
        return false;
    }
    if (description)
        *description = found;
    return true;
}
