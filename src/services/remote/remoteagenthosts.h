#pragma once

#include "services/remote/remoteagenthost.h"

#include <QList>
#include <QStringList>

// The URL text trimmed, every trailing "/" removed.
QString normalizeAgentUrl(const QString& url);

// Reads "label|url|key" lines (key optional, fields trimmed); blank lines, "#"
// comments, lines without a "|" and lines without a URL are skipped. An empty label
// becomes the URL. The entries keep the order of the lines.
QList<RemoteAgentHost> parseRemoteAgentHosts(const QStringList& lines);
