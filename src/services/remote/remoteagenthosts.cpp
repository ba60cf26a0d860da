/*
 * Turns text lines into host entries in one pass, with label, normalized URL and optional key per
 * split line.
 */
#include "services/remote/remoteagenthosts.h"

#include "services/common/hostlines.h"

QString normalizeAgentUrl(const QString& url)
{
    QString text = url.trimmed();
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

QList<RemoteAgentHost> parseRemoteAgentHosts(const QStringList& lines)
{
    QList<RemoteAgentHost> hosts;
    for (const QStringList& fields : splitHostLines(lines)) {
        RemoteAgentHost host;
        host.label = fields.at(0).trimmed();
        host.url = normalizeAgentUrl(fields.at(1));
        // Tested after normalizing, so a URL field of slashes only, such as "//", is dropped as
        // well.
        if (host.url.isEmpty())
            continue;
        host.key = fields.size() > 2 ? fields.at(2).trimmed() : QString();
        if (host.label.isEmpty())
            host.label = host.url;
        hosts.append(host);
    }
    return hosts;
}
