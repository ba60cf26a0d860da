// Writes every icon of the program into the folder given as the only argument.
#include "glyphs.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

namespace {

// Prints the outcome for each file and returns it, so the caller can go on after a failure.
bool save(const QImage& image, const QString& folder, const QString& name)
{
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    // ARGB32 keeps straight alpha, as PNG does, whatever format the glyph was painted in.
    const bool ok = image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG");
    QTextStream(stdout) << (ok ? "wrote " : "FAILED ") << path << '\n';
    return ok;
}

} // namespace

int main(int argc, char* argv[])
{
    // Built before the argument check because Qt takes the options it recognises out of argc and
    // argv.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: kestrova_icongen <assets folder>\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // If the folder can't be made, the saves below fail and the exit code is 1.
    QDir().mkpath(folder);
    bool ok = save(paintAppIcon(256), folder, QStringLiteral("app-icon"));
    // The &= does not short-circuit, so the remaining icons are still written after one fails.
    for (const char* name : {"refresh", "export", "settings", "screenshot"})
        ok &= save(paintToolbarIcon(QLatin1String(name), 32), folder, QStringLiteral("toolbar-") + QLatin1String(name));
    for (const char* level : {"excellent", "good", "warning", "critical", "unknown"})
        ok &= save(paintHealthIcon(QLatin1String(level), 32), folder, QStringLiteral("health-") + QLatin1String(level));
    for (const char* tab : {"info", "smart", "trends", "temp", "benchmark", "sector", "selftest", "storage", "summary",
                            "alerts", "log", "vendor"}) {
        for (const bool dark : {false, true}) {
            // For "info" with dark false this writes tab-info-light.png.
            ok &= save(paintTabIcon(QLatin1String(tab), dark, 32), folder,
                       QStringLiteral("tab-%1-%2").arg(QLatin1String(tab), dark ? QStringLiteral("dark") : QStringLiteral("light")));
        }
    }
    return ok ? 0 : 1;
}
