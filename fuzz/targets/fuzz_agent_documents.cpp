// What a remote agent or the user's host list hands the agent client: the status
// document (byte 0 even), host-list lines (byte 0 odd, also read as a network
// error text whose URLs are masked).
#include "services/common/redactedurl.h"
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
    for (const RemoteAgentHost& host : parseRemoteAgentHosts(text.split(QRegularExpression(QStringLiteral("[\r\n]+"))))) {
        FUZZ_CHECK(!host.url.isEmpty() && !host.url.endsWith(QLatin1Char('/')));
        FUZZ_CHECK(!host.label.isEmpty());
        FUZZ_CHECK(!host.url.contains(QLatin1Char('|')) && !host.key.contains(QLatin1Char('|')));
    }
    const QString masked = redactUrlQueryValues(text);
    FUZZ_CHECK(redactUrlQueryValues(masked) == masked);
    return 0;
}
