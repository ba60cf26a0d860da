#pragma once

#include <QString>

// Escapes text for XML and HTML bodies and attribute values: "&", "<", ">" and the
// double quote become entities, the ampersand first so nothing is escaped twice.
// Characters that XML 1.0 does not allow at all (control characters other than tab,
// line feed and carriage return, U+FFFE, U+FFFF and unpaired surrogates) are
// dropped: one such byte read from a device would make the whole document
// ill-formed. The one escaping rule for every e-mail, report and status document.
QString escapeXml(const QString& text);
