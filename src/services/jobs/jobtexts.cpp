#include "services/jobs/jobtexts.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

namespace {

const char kContext[] = "SurfaceScan";

// Every text the engine and the tab build, with numbers and mode name as %1, %2, ...
const char* const kTemplates[] = {
    QT_TRANSLATE_NOOP("SurfaceScan", "Starting %1..."),
    QT_TRANSLATE_NOOP("SurfaceScan", "Cancelling scan..."),
    QT_TRANSLATE_NOOP("SurfaceScan", "Unable to determine disk size."),
    QT_TRANSLATE_NOOP("SurfaceScan", "Failed to open device. Run as Administrator."),
    QT_TRANSLATE_NOOP("SurfaceScan", "Scanning LBA %1 / %2 (%3%)"),
    QT_TRANSLATE_NOOP("SurfaceScan", "Scan cancelled. Checked %1 sectors (%2%), %3 errors, %4 slow."),
    QT_TRANSLATE_NOOP("SurfaceScan",
                      "%1 stopped recording after %2 issues; %3 read errors, %4 slow sectors in %5 sectors."),
    QT_TRANSLATE_NOOP("SurfaceScan", "%1 found %2 read errors and %3 slow sectors in %4 sectors."),
    QT_TRANSLATE_NOOP("SurfaceScan", "%1 completed: %2 sectors checked, no issues found."),
    QT_TRANSLATE_NOOP("SurfaceScan", "%1 stopped: the device refused a read request (error %2) after %3 sectors "
                                     "checked; %4 read errors, %5 slow sectors."),
};

// Words that stand inside the templates: the mode names and the issue kinds.
const char* const kWords[] = {
    QT_TRANSLATE_NOOP("SurfaceScan", "Quick Scan"), QT_TRANSLATE_NOOP("SurfaceScan", "Deep Scan"),
    QT_TRANSLATE_NOOP("SurfaceScan", "Read Error"), QT_TRANSLATE_NOOP("SurfaceScan", "Slow Sector"),
    QT_TRANSLATE_NOOP("SurfaceScan", "Slow Block"),
};

QString translatedWord(const QString& word)
{
    for (const char* known : kWords) {
        if (word == QLatin1String(known))
            return QCoreApplication::translate(kContext, known);
    }
    return word;
}

// "^...$" with each %N of the template as a lazy capture, everything else literal.
QRegularExpression patternOf(const QString& pattern)
{
    static const QRegularExpression marker(QStringLiteral("%(\\d)"));
    QString regex;
    qsizetype from = 0;
    for (auto it = marker.globalMatch(pattern); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        regex += QRegularExpression::escape(pattern.mid(from, m.capturedStart() - from)) + QStringLiteral("(.+?)");
        from = m.capturedEnd();
    }
    regex += QRegularExpression::escape(pattern.mid(from));
    return QRegularExpression(QLatin1Char('^') + regex + QLatin1Char('$'),
                              QRegularExpression::DotMatchesEverythingOption);
}

// Fills %1, %2, ... in one pass, so a value holding "%2" is left as it is.
QString filled(const QString& translated, const QStringList& values)
{
    static const QRegularExpression marker(QStringLiteral("%(\\d)"));
    QString out;
    qsizetype from = 0;
    for (auto it = marker.globalMatch(translated); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int index = m.captured(1).toInt() - 1;
        out += translated.mid(from, m.capturedStart() - from);
        out += index >= 0 && index < values.size() ? values.at(index) : m.captured();
        from = m.capturedEnd();
    }
    return out + translated.mid(from);
}

} // namespace

QString displayedSurfaceScanText(const QString& text)
{
    static const QList<QRegularExpression> patterns = [] {
        QList<QRegularExpression> all;
        for (const char* source : kTemplates)
            all << patternOf(QLatin1String(source));
        return all;
    }();
    for (int i = 0; i < patterns.size(); ++i) {
        const char* source = kTemplates[i];
        const QRegularExpressionMatch match = patterns.at(i).match(text);
        if (!match.hasMatch())
            continue;
        QStringList values;
        for (int group = 1; group <= match.lastCapturedIndex(); ++group)
            values << translatedWord(match.captured(group));
        return filled(QCoreApplication::translate(kContext, source), values);
    }
    return text;
}

QString displayedSectorIssueKind(const QString& kind)
{
    return translatedWord(kind);
}
