#pragma once

#include <QByteArray>
#include <QString>

// One BER element: the tag, the length (short form below 128, else 0x80 plus the
// count of big-endian length bytes) and the value.
QByteArray encodeBerTlv(quint8 tag, const QByteArray& value);

// An SNMP v2c GetRequest (request-id 1) for sysDescr.0 with the community as UTF-8.
QByteArray buildSnmpSysDescrRequest(const QString& community);

// How a datagram reads as the answer to that request.
enum class SnmpReplyMatch {
    OtherRequest, // a well-formed SNMP message answering another request: ignore it
    Answer,       // the answer; sysDescr is set when it carries one
};

// Walks the BER message: version 1, the community sent, a GetResponse with request-id 1,
// error-status 0 and one binding of sysDescr.0 to an OCTET STRING, read as UTF-8.
SnmpReplyMatch parseSnmpSysDescrReply(const QByteArray& datagram, const QString& community, QString* sysDescr);

// One GET of sysDescr.0 from an IPv4 or IPv6 address literal on UDP port 161, waiting
// at most 8000 ms. Only answers from that address and port count. An empty community
// means the default read community. Error texts never carry the community.
bool snmpGetSysDescr(const QString& host, const QString& community, QString* description, QString* error = nullptr);
