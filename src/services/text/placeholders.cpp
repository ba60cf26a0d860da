/*
 * Walks the matches from left to right and appends to a separate output, so inserted values are
 * never searched again.
 */
#include "services/text/placeholders.h"

QString replacePlaceholders(const QString& text, const QRegularExpression& placeholder,
                            const std::function<QString(const QRegularExpressionMatch&)>& value,
                            const std::function<QString(const QString&)>& literal)
{
    const auto between = [&literal](const QString& part) { return literal ? literal(part) : part; };
    QString out;
    // End of the last match: with "a{x}b" and a pattern matching "{x}", it moves from 0 to 4,
    // leaving "b" for the return.
    qsizetype from = 0;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += between(text.mid(from, match.capturedStart() - from));
        out += value(match);
        from = match.capturedEnd();
    }
    return out + between(text.mid(from));
}
