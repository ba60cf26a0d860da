#pragma once

#include <QString>

// Escapes text for XML and HTML bodies and attribute values: "&", "<", ">" and the
// double quote become entities, the ampersand first so nothing is escaped twice.
// The one escaping rule for every e-mail, report and status document.
QString escapeXml(const QString& text);
