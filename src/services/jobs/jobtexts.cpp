#include "services/jobs/jobtexts.h"

#include "services/text/placeholders.h"

#include <QCoreApplication>
#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <limits>

namespace {

// A text as an engine writes it (%1, %2, ... for numbers, names and mode) and, where a
// place holds a count with its noun, the form shown instead: those places become "%n"
// phrases, so each noun agrees with its number ("1 slow sector", "2 slow sectors").
struct Template {
    const char* stored;
    const char* shown = nullptr;     // nullptr: the stored text is shown (translated)
    QList<const char*> counted = {}; // by place (%1 first): the phrase of a count, or nullptr
};

const char* const kReadErrors = QT_TRANSLATE_N_NOOP("SurfaceScan", "%n read error(s)");
const char* const kSlowSectors = QT_TRANSLATE_N_NOOP("SurfaceScan", "%n slow sector(s)");
const char* const kSectors = QT_TRANSLATE_N_NOOP("SurfaceScan", "%n sector(s)");

// Every text an engine or its tab builds.
const Template kSurfaceTemplates[] = {
    {QT_TRANSLATE_NOOP("SurfaceScan", "Starting %1...")},
    {QT_TRANSLATE_NOOP("SurfaceScan", "Cancelling scan...")},
    {QT_TRANSLATE_NOOP("SurfaceScan", "Unable to determine disk size.")},
    {QT_TRANSLATE_NOOP("SurfaceScan", "Failed to open device. Run as root.")},
    {QT_TRANSLATE_NOOP("SurfaceScan", "Scanning LBA %1 / %2 (%3%)")},
    {"Scan cancelled. Checked %1 sectors (%2%), %3 errors, %4 slow.",
     QT_TRANSLATE_NOOP("SurfaceScan", "Scan cancelled. Checked %1 (%2%), %3, %4 slow."),
     {kSectors, nullptr, QT_TRANSLATE_N_NOOP("SurfaceScan", "%n error(s)")}},
    {"%1 stopped recording after %2 issues; %3 read errors, %4 slow sectors in %5 sectors.",
     QT_TRANSLATE_NOOP("SurfaceScan", "%1 stopped recording after %2; %3, %4 in %5."),
     {nullptr, QT_TRANSLATE_N_NOOP("SurfaceScan", "%n issue(s)"), kReadErrors, kSlowSectors, kSectors}},
    {"%1 found %2 read errors and %3 slow sectors in %4 sectors.",
     QT_TRANSLATE_NOOP("SurfaceScan", "%1 found %2 and %3 in %4."), {nullptr, kReadErrors, kSlowSectors, kSectors}},
    {"%1 completed: %2 sectors checked, no issues found.",
     QT_TRANSLATE_NOOP("SurfaceScan", "%1 completed: %2 checked, no issues found."), {nullptr, kSectors}},
    {"%1 stopped: the device refused a read request (error %2) after %3 sectors checked; %4 read errors, %5 slow "
     "sectors.",
     QT_TRANSLATE_NOOP("SurfaceScan",
                       "%1 stopped: the device refused a read request (error %2) after %3 checked; %4, %5."),
     {nullptr, nullptr, kSectors, kReadErrors, kSlowSectors}},
};

// Words that stand inside the surface-scan templates: the mode names and the issue kinds.
const char* const kSurfaceWords[] = {
    QT_TRANSLATE_NOOP("SurfaceScan", "Quick Scan"), QT_TRANSLATE_NOOP("SurfaceScan", "Deep Scan"),
    QT_TRANSLATE_NOOP("SurfaceScan", "Read Error"), QT_TRANSLATE_NOOP("SurfaceScan", "Slow Sector"),
    QT_TRANSLATE_NOOP("SurfaceScan", "Slow Block"),
};

// A cancelled scan's summary is the finished one followed by " Scan cancelled.".
const Template kSpaceTemplates[] = {
    {QT_TRANSLATE_NOOP("SpaceScan", "Volume path not accessible.")},
    {QT_TRANSLATE_NOOP("SpaceScan", "Scanning %1...")},
    {QT_TRANSLATE_NOOP("SpaceScan", "Scanned %1 files, found %2 large files...")},
    {QT_TRANSLATE_NOOP("SpaceScan", "Scanned %1 top-level items on %2 (%3 used / %4 total).")},
    {QT_TRANSLATE_NOOP("SpaceScan", "Scanned %1 top-level items on %2 (%3 used / %4 total). Scan cancelled.")},
    {QT_TRANSLATE_NOOP("SpaceScan", "Deep scan on %1: %2 files scanned, %3 large files (>=%4) listed (%5 used / %6 total).")},
    {QT_TRANSLATE_NOOP("SpaceScan", "Deep scan on %1: %2 files scanned, %3 large files (>=%4) listed (%5 used / %6 "
                                   "total). Scan cancelled.")},
};

// The volume table's cells. A disk that is not removable is "Fixed" in the record,
// "Internal" to people.
const Template kVolumeTemplates[] = {
    {QT_TRANSLATE_NOOP("Volumes", "Removable")},        {"Fixed", QT_TRANSLATE_NOOP("Volumes", "Internal")},
    {QT_TRANSLATE_NOOP("Volumes", "RAMDisk")},          {QT_TRANSLATE_NOOP("Volumes", "Unknown")},
    {QT_TRANSLATE_NOOP("Volumes", "Basic")},            {QT_TRANSLATE_NOOP("Volumes", "N/A (whole disk)")},
    {QT_TRANSLATE_NOOP("Volumes", "1 MiB aligned")},    {QT_TRANSLATE_NOOP("Volumes", "4 KiB aligned")},
    {QT_TRANSLATE_NOOP("Volumes", "Not aligned (%1 B)")},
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

// A count with its noun in the program's language ("%n slow sector(s)" with 1 gives
// "1 slow sector"). Counts above the range of int (sectors of a big disk) choose their
// form on a stand-in that keeps their last six digits, all that plural rules look at.
QString countedPhrase(const char* context, const char* phrase, const QString& count)
{
    bool isNumber = false;
    const qulonglong value = count.toULongLong(&isNumber);
    if (!isNumber)
        return count;
    const qulonglong largest = qulonglong(std::numeric_limits<int>::max());
    const int standIn = value <= largest ? int(value) : int(1000000000 + value % 1000000);
    QString text = QCoreApplication::translate(context, phrase, nullptr, standIn);
    if (value > largest)
        text.replace(QString::number(standIn), count);
    return text;
}

// The templates of one engine in one translation context, and the words that may
// fill their places.
class TextCatalogue {
public:
    TextCatalogue(const char* context, const QList<Template>& templates, const QList<const char*>& words = {})
        : m_context(context), m_words(words)
    {
        for (const Template& one : templates)
            m_templates.append({one, patternOf(QLatin1String(one.stored))});
    }

    QString displayed(const QString& text) const
    {
        for (const auto& [known, pattern] : m_templates) {
            const QRegularExpressionMatch match = pattern.match(text);
            if (!match.hasMatch())
                continue;
            QStringList values;
            for (int group = 1; group <= match.lastCapturedIndex(); ++group) {
                const char* phrase = known.counted.value(group - 1, nullptr);
                values << (phrase ? countedPhrase(m_context, phrase, match.captured(group)) : word(match.captured(group)));
            }
            return filled(QCoreApplication::translate(m_context, known.shown ? known.shown : known.stored), values);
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
    QList<std::pair<Template, QRegularExpression>> m_templates;
};

template <typename Text, size_t Count>
QList<Text> listOf(const Text (&texts)[Count])
{
    return QList<Text>(std::begin(texts), std::end(texts));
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
