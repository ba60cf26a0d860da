/*
 * Formats byte totals and transfer rates as short texts, in steps of 1024.
 */
#include "views/perfformat.h"

QString formatByteTotal(quint64 bytes)
{
    static const char* const kUnits[] = {"B", "KB", "MB", "GB", "TB"};
    double value = double(bytes);
    int unit = 0;
    // The limit on the unit stops at TB, so larger totals just grow: 2048 TB stays "2048.0 TB".
    // 1536 bytes give "1.50 KB".
    while (value >= 1024 && unit < 4) {
        value /= 1024;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(value, 0, 'f', value < 10 ? 2 : 1).arg(QLatin1String(kUnits[unit]));
}

QString formatTransferRate(double bytesPerSecond)
{
    // The negated comparison also catches NaN.
    if (!(bytesPerSecond > 0))
        return QStringLiteral("0 KB/s");
    if (bytesPerSecond >= 1048576)
        return QStringLiteral("%1 MB/s").arg(bytesPerSecond / 1048576, 0, 'f', 2);
    return QStringLiteral("%1 KB/s").arg(bytesPerSecond / 1024, 0, 'f', 1);
}
