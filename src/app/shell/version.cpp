/*
 * Puts the program name before the version constant for display.
 */
#include "app/shell/version.h"

const char kProgramVersion[] = "2.14.0-mvp";

QString programVersionText()
{
    return QStringLiteral("Kestrova ") + QLatin1String(kProgramVersion);
}
