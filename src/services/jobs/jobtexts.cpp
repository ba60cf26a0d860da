#include "services/jobs/jobtexts.h"

#include "services/text/placeholders.h"

#include <QCoreApplication>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

namespace {

// Every text an engine or its tab builds, with numbers, names and mode as %1, %2, ...
const char* const kSurfaceTemplates[] = {
    QT_TRANSLATE_NOOP("SurfaceScan", "Starting %1..."),
    QT_TRANSLATE_NOOP("SurfaceScan", "Cancelling scan..."),
    QT_TRANSLATE_NOOP("SurfaceScan", "Unable to determine disk size."),
    QT_TRANSLATE_NOOP("SurfaceScan", "Failed to open device. Run as root."),
    QT_TRANSLATE_NOOP("SurfaceScan", "Scanning LBA %1 / %2 (%3%)"),
    QT_TRANSLATE_NOOP("SurfaceScan", "Scan cancelled. Checked %1 sectors (%2%), %3 errors, %4 slow."),
    QT_TRANSLATE_NOOP("SurfaceScan",
                      "%1 stopped recording after %2 issues; %3 read errors, %4 slow sectors in %5 sectors."),
    QT_TRANSLATE_NOOP("SurfaceScan", "%1 found %2 read errors and %3 slow sectors in %4 sectors."),
    QT_TRANSLATE_NOOP("SurfaceScan", "%1 completed: %2 sectors checked, no issues found."),
    QT_TRANSLATE_NOOP("SurfaceScan", "%1 stopped: the device refused a read request (error %2) after %3 sectors "
                                     "checked; %4 read errors, %5 slow sectors."),
};

// Words that stand inside the surface-scan templates: the mode names and the issue kinds.
const char* const kSurfaceWords[] = {
    QT_TRANSLATE_NOOP("SurfaceScan", "Quick Scan"), QT_TRANSLATE_NOOP("SurfaceScan", "Deep Scan"),
    QT_TRANSLATE_NOOP("SurfaceScan", "Read Error"), QT_TRANSLATE_NOOP("SurfaceScan", "Slow Sector"),
    QT_TRANSLATE_NOOP("SurfaceScan", "Slow Block"),
};

// A cancelled scan's summary is the finished one followed by " Scan cancelled.".
const char* const kSpaceTemplates[] = {
    QT_TRANSLATE_NOOP("SpaceScan", "Volume path not accessible."),
    QT_TRANSLATE_NOOP("SpaceScan", "Scanning %1..."),
    QT_TRANSLATE_NOOP("SpaceScan", "Scanned %1 files, found %2 large files..."),
    QT_TRANSLATE_NOOP("SpaceScan", "Scanned %1 top-level items on %2 (%3 used / %4 total)."),
    QT_TRANSLATE_NOOP("SpaceScan", "Scanned %1 top-level items on %2 (%3 used / %4 total). Scan cancelled."),
    QT_TRANSLATE_NOOP("SpaceScan", "Deep scan on %1: %2 files scanned, %3 large files (>=%4) listed (%5 used / %6 total)."),
    QT_TRANSLATE_NOOP("SpaceScan", "Deep scan on %1: %2 files scanned, %3 large files (>=%4) listed (%5 used / %6 "
                                   "total). Scan cancelled."),
};

// The volume table's cells.
const char* const kVolumeTemplates[] = {
    QT_TRANSLATE_NOOP("Volumes", "Removable"),        QT_TRANSLATE_NOOP("Volumes", "Fixed"),
    QT_TRANSLATE_NOOP("Volumes", "RAMDisk"),          QT_TRANSLATE_NOOP("Volumes", "Unknown"),
    QT_TRANSLATE_NOOP("Volumes", "Basic"),            QT_TRANSLATE_NOOP("Volumes", "N/A (whole disk)"),
    QT_TRANSLATE_NOOP("Volumes", "1 MiB aligned"),    QT_TRANSLATE_NOOP("Volumes", "4 KiB aligned"),
    QT_TRANSLATE_NOOP("Volumes", "Not aligned (%1 B)"),
};

// A %1, %2, ... place of a template.
const QRegularExpression& placeMarker()
{
    static const QRegularExpression marker(QStringLiteral("%(\\d)"));
    return marker;
}

// "^...$" with each place of the template as a lazy capture, everything else literal.
QRegularExpression patternOf(const QString& pattern)
{
    const QString regex = replacePlaceholders(
        pattern, placeMarker(), [](const QRegularExpressionMatch&) { return QStringLiteral("(.+?)"); },
        [](const QString& part) { return QRegularExpression::escape(part); });
    return QRegularExpression(QLatin1Char('^') + regex + QLatin1Char('$'),
                              QRegularExpression::DotMatchesEverythingOption);
}

// Fills %1, %2, ... in one pass, so a value holding "%2" is left as it is.
QString filled(const QString& translated, const QStringList& values)
{
    return replacePlaceholders(translated, placeMarker(), [&values](const QRegularExpressionMatch& match) {
        const int index = match.captured(1).toInt() - 1;
        return index >= 0 && index < values.size() ? values.at(index) : match.captured();
    });
}

// The templates of one engine in one translation context, and the words that may
// fill their places.
class TextCatalogue {
public:
    TextCatalogue(const char* context, const QList<const char*>& templates, const QList<const char*>& words = {})
        : m_context(context), m_words(words)
    {
        for (const char* source : templates)
            m_templates.append({source, patternOf(QLatin1String(source))});
    }

    QString displayed(const QString& text) const
    {
        for (const auto& [source, pattern] : m_templates) {
            const QRegularExpressionMatch match = pattern.match(text);
            if (!match.hasMatch())
                continue;
            QStringList values;
            for (int group = 1; group <= match.lastCapturedIndex(); ++group)
                values << word(match.captured(group));
            return filled(QCoreApplication::translate(m_context, source), values);
        }
        return text;
    }

    QString word(const QString& text) const
    {
        for (const char* known : m_words) {
            if (text == QLatin1String(known))
                return QCoreApplication::translate(m_context, known);
        }
        return text;
    }

private:
    const char* m_context;
    QList<const char*> m_words;
    QList<std::pair<const char*, QRegularExpression>> m_templates;
};

template <size_t Count>
QList<const char*> listOf(const char* const (&texts)[Count])
{
    return QList<const char*>(std::begin(texts), std::end(texts));
}

const TextCatalogue& surfaceScanTexts()
{
    static const TextCatalogue catalogue("SurfaceScan", listOf(kSurfaceTemplates), listOf(kSurfaceWords));
    return catalogue;
}

} // namespace

QString displayedSurfaceScanText(const QString& text)
{
    return surfaceScanTexts().displayed(text);
}

QString displayedSectorIssueKind(const QString& kind)
{
    return surfaceScanTexts().word(kind);
}

QString displayedSpaceScanText(const QString& text)
{
    static const TextCatalogue catalogue("SpaceScan", listOf(kSpaceTemplates));
    return catalogue.displayed(text);
}

QString displayedVolumeText(const QString& text)
{
    static const TextCatalogue catalogue("Volumes", listOf(kVolumeTemplates));
    return catalogue.displayed(text);
}
