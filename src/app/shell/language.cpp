/*
 * Reduces language codes to the two supported ones and swaps the application's Qt translator to
 * match, remembering the installed one so that the next call can take it out.
 */
#include "app/shell/language.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTranslator>

namespace {
// The translator is a child of the application object and may be destroyed with it; QPointer then
// turns null instead of dangling.
QPointer<QTranslator> g_translator;
}

QString normalizeLanguageCode(const QString& code)
{
    if (code == QLatin1String("zh_CN") || code == QLatin1String("zh"))
        return QStringLiteral("zh_CN");
    return QStringLiteral("en");
}

QStringList supportedLanguages()
{
    return {QStringLiteral("en"), QStringLiteral("zh_CN")};
}

QString languageDisplayName(const QString& code)
{
    return normalizeLanguageCode(code) == QLatin1String("zh_CN") ? QStringLiteral("简体中文") : QStringLiteral("English");
}

bool installTranslator(QObject* application, const QString& code)
{
    // The old translator goes before the new one is loaded, so after a failed load the source
    // texts show.
    if (g_translator) {
        QCoreApplication::removeTranslator(g_translator);
        delete g_translator;
    }
    const QString language = normalizeLanguageCode(code);
    auto* translator = new QTranslator(application);
    if (!translator->load(QStringLiteral(":/translations/Kestrova_%1.qm").arg(language))) {
        delete translator;
        // English is the language of the sources; its catalogue only carries the
        // few texts written in Chinese.
        return language == QLatin1String("en");
    }
    QCoreApplication::installTranslator(translator);
    g_translator = translator;
    return true;
}
