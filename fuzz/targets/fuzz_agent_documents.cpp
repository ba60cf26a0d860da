// What a remote agent or the user's host lists hand the network clients: the
// agent's status document (byte 0 even), or lines read as an agent host list, a
// NAS host list and a network error text whose URLs are masked (byte 0 odd).
#include "services/common/redactedurl.h"
#include "services/nas/nashosts.h"
#include "services/remote/remoteagentclient.h"
#include "services/remote/remoteagenthosts.h"
#include "targets/fuzzinput.h"

#include <QJsonDocument>
#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzzBytes(data, size);
    const QByteArray body = input.mid(1);
    if (input.isEmpty() || (input.at(0) & 1) == 0) {
        RemoteAgentSnapshot snapshot;
        applyAgentStatusDocument(QJsonDocument::fromJson(body).object(), snapshot);
        if (!snapshot.selfTestActive)
            FUZZ_CHECK(snapshot.selfTestQueueRemaining == -1);
        FUZZ_CHECK(snapshot.hasHostInfo || (!snapshot.unattendedReady && !snapshot.backgroundMonitorEnabled));
        return 0;
    }
    const QString text = QString::fromUtf8(body);
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("[\r\n]+")));
    for (const RemoteAgentHost& host : parseRemoteAgentHosts(lines)) {
        FUZZ_CHECK(!host.url.isEmpty() && !host.url.endsWith(QLatin1Char('/')));
        FUZZ_CHECK(!host.label.isEmpty());
        FUZZ_CHECK(!host.url.contains(QLatin1Char('|')) && !host.key.contains(QLatin1Char('|')));
    }
    for (const NasHostEntry& box : parseNasHosts(lines)) {
        FUZZ_CHECK(!box.host.isEmpty() || box.kind != NasHostKind::Snmp);
        FUZZ_CHECK(!box.name.isEmpty() || box.host.isEmpty());
        if (box.kind != NasHostKind::Snmp)
            FUZZ_CHECK(box.url.isValid() && !box.user.isEmpty());
    }
    const QString masked = redactUrlQueryValues(text);
    FUZZ_CHECK(redactUrlQueryValues(masked) == masked);
    return 0;
}
