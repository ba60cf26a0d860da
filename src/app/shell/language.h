#pragma once

#include <QString>
#include <QStringList>

class QObject;

// "zh_CN" for exactly "zh_CN" or "zh", "en" for everything else.
QString normalizeLanguageCode(const QString& code);
QStringList supportedLanguages();
QString languageDisplayName(const QString& code);

// Replaces the installed translator with the catalogue of the language. "en" loads
// the small catalogue of texts whose source is Chinese and succeeds without it;
// false (and English texts) when another catalogue does not load.
bool installTranslator(QObject* application, const QString& code);
