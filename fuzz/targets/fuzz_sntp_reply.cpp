// A datagram read as the time server's answer. Odd byte 0: the request's transmit
// time is the reply's own originate field (so the reply is read as ours); even: the
// next 8 bytes are that time and the rest is the reply.
#include "services/time/sntpclient.h"
#include "targets/fuzzinput.h"

#include <QtEndian>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzPick pick = fuzzPick(data, size, 2);
    if (pick.way < 0)
        return 0;
    QByteArray reply = pick.rest;
    quint64 sent = 0;
    if (pick.way == 1) {
        if (reply.size() >= 32)
            sent = qFromBigEndian<quint64>(reply.constData() + 24);
    } else {
        if (reply.size() >= 8)
            sent = qFromBigEndian<quint64>(reply.constData());
        reply = reply.mid(8);
    }
    QDateTime time;
    const SntpReplyCheck check = checkSntpReply(reply, sent, &time);
    if (check == SntpReplyCheck::Valid) {
        FUZZ_CHECK(reply.size() >= 48 && time.isValid() && time.timeSpec() == Qt::UTC);
        // The era rule keeps every time within the two eras around 2036.
        FUZZ_CHECK(time.date().year() >= 1968 && time.date().year() <= 2104);
    } else {
        FUZZ_CHECK(!time.isValid());
    }
    return 0;
}
