// A datagram read as the answer to the sysDescr.0 request. The first byte gives the
// length of the community the request carried (taken from the bytes after it); the
// rest is the datagram.
#include "services/nas/snmpclient.h"
#include "targets/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzzBytes(data, size);
    if (input.isEmpty())
        return 0;
    const int communityLength = quint8(input.at(0)) % 32;
    const QString community = QString::fromUtf8(input.mid(1, communityLength));
    const QByteArray datagram = input.mid(1 + communityLength);
    QString description;
    const SnmpReplyMatch match = parseSnmpSysDescrReply(datagram, community, &description);
    if (match == SnmpReplyMatch::OtherRequest)
        FUZZ_CHECK(description.isEmpty());
    // Our own request is no answer with a description.
    QString none;
    parseSnmpSysDescrReply(buildSnmpSysDescrRequest(community), community, &none);
    FUZZ_CHECK(none.isEmpty());
    return 0;
}
