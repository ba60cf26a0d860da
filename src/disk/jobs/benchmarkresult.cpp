/*
 * Turns a benchmark rate into display text, dividing by 1024 for GB: 1536 gives "1.50 GB/s".
 */
#include "disk/jobs/benchmarkresult.h"

QString formatSpeed(double megabytesPerSecond)
{
    if (megabytesPerSecond <= 0)
        return QStringLiteral("N/A");
    if (megabytesPerSecond >= 1024)
        return QStringLiteral("%1 GB/s").arg(megabytesPerSecond / 1024.0, 0, 'f', 2);
    return QStringLiteral("%1 MB/s").arg(megabytesPerSecond, 0, 'f', 2);
}
