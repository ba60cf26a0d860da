/*
 * Turns table rows into tab-separated text, passing each cell through alertLogExportField so that
 * the only tabs and line feeds left are the separators. Without rows the result is the header line
 * alone.
 */
#include "views/alertlogexport.h"

#include <QRegularExpression>

QString alertLogExportField(const QString& text)
{
    // One blank per tab and per line break (CR LF counts as one).
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|[\\t\\n\\r\\x0B\\x0C\\x{2028}\\x{2029}]"));
    QString field = text;
    // "a\r\nb\tc" becomes "a b c"; the pair is tried first, or it would leave two blanks.
    return field.replace(breaks, QStringLiteral(" "));
}

QString alertLogExportText(const QList<QStringList>& rows)
{
    QStringList lines{QStringLiteral("Time\tDrive\tSeverity\tType\tMessage")};
    for (const QStringList& row : rows) {
        QStringList fields;
        for (const QString& cell : row)
            fields << alertLogExportField(cell);
        lines << fields.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}
