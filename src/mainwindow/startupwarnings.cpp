#include "mainwindow/startupwarnings.h"

#include <QCoreApplication>
#include <QDir>

namespace {
// The main window's translation context for the texts built here.
class KestrovaText {
    Q_DECLARE_TR_FUNCTIONS(Kestrova)
};
} // namespace

QString historyOpenWarningText(const QString& databaseFile, const QString& reason)
{
    return KestrovaText::tr("Failed to initialize SQLite database. Trend logging disabled.") + QStringLiteral("\n\n")
        + KestrovaText::tr("File: %1").arg(QDir::toNativeSeparators(databaseFile)) + QLatin1Char('\n')
        + KestrovaText::tr("Reason: %1").arg(reason);
}
