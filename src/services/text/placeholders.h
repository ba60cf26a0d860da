#pragma once

#include <QRegularExpression>
#include <QString>

#include <functional>

// Rewrites `text` in one pass: each match of `placeholder` becomes what `value` gives
// for it, and the text between matches what `literal` gives (unchanged without one).
// A value that itself looks like a placeholder is not expanded again.
QString replacePlaceholders(const QString& text, const QRegularExpression& placeholder,
                            const std::function<QString(const QRegularExpressionMatch&)>& value,
                            const std::function<QString(const QString&)>& literal = {});
