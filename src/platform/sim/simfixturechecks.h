#pragma once

#include <QJsonObject>
#include <QString>

namespace platform {

// Checks every number a drive fixture holds against the range of the field it
// fills (a SMART value is a byte, an IDENTIFY word 16 bits, a counter 64 bits, ...).
// False with "path: problem" for the first number that is negative, fractional,
// too large or not a number at all, so a broken fixture is refused when it is read
// instead of being converted into something else.
bool checkSimFixtureNumbers(const QJsonObject& document, QString* error);

} // namespace platform
