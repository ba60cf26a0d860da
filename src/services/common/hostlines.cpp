#include "services/common/hostlines.h"

QList<QStringList> splitHostLines(const QStringList& lines)
{
    QList<QStringList> result;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('|'));
        if (fields.size() >= 2)
            result << fields;
    }
    return result;
}
