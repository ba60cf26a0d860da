#include "services/remote/remoteagenthosts.h"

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
    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('|'));
        if (fields.size() < 2)
            continue;
        RemoteAgentHost host;
        host.label = fields.at(0).trimmed();
        host.url = normalizeAgentUrl(fields.at(1));
        if (host.url.isEmpty())
            continue;
        host.key = fields.size() > 2 ? fields.at(2).trimmed() : QString();
        if (host.label.isEmpty())
            host.label = host.url;
        hosts.append(host);
    }
    return hosts;
}
