/*
 * Turns the result of an update check into a decision, and that into a log line or a message box
 * request. The outcome is picked first and passed to the log function together with the same
 * result, so the two must belong together. The functions only build values or answer questions;
 * showing the box and opening the download are left to the caller.
 */
#include "mainwindow/update/updateoutcome.h"

#include "services/http/httpexchange.h"

#include <QCoreApplication>

namespace {

class KestrovaText {
    Q_DECLARE_TR_FUNCTIONS(Kestrova)
};

// A manifest's text as one short line.
QString logged(const QString& text)
{
    // simplified() turns line breaks into spaces, so the text cannot begin a log line of its own.
    // A text of 250 characters becomes its first 200 plus three dots.
    constexpr int kLongest = 200;
    const QString line = text.simplified();
    return line.size() > kLongest ? line.left(kLongest) + QStringLiteral("...") : line;
}

} // namespace

UpdateCheckOutcome updateCheckOutcome(const UpdateCheckResult& result, const QString& dismissedVersion, bool silent)
{
    // News is handled before silent is looked at, so a silent check can still offer it. Dismissal
    // is an exact text match: with 2.1 dismissed, 2.1 gives Nothing and 2.2 is offered.
    if (result.ok && result.updateAvailable)
        return result.latestVersion == dismissedVersion ? UpdateCheckOutcome::Nothing : UpdateCheckOutcome::OfferUpdate;
    if (silent)
        return UpdateCheckOutcome::Nothing;
    return result.ok ? UpdateCheckOutcome::UpToDate : UpdateCheckOutcome::CheckFailed;
}

QString updateCheckLogLine(UpdateCheckOutcome outcome, const UpdateCheckResult& result)
{
    switch (outcome) {
    case UpdateCheckOutcome::OfferUpdate: {
        QString line = QStringLiteral("Update available: Kestrova %1 (running %2)")
                           .arg(logged(result.latestVersion), result.currentVersion);
        if (!result.releaseDate.isEmpty())
            line += QStringLiteral(", released %1").arg(logged(result.releaseDate));
        if (!result.downloadUrl.isEmpty())
            line += QStringLiteral(", download %1").arg(logged(result.downloadUrl));
        return line + QStringLiteral(", manifest %1").arg(result.source);
    }
    case UpdateCheckOutcome::UpToDate:
        return QStringLiteral("Update check: Kestrova %1 is up to date.").arg(result.currentVersion);
    case UpdateCheckOutcome::CheckFailed:
        return QStringLiteral("Update check failed: %1").arg(result.error);
    case UpdateCheckOutcome::Nothing:
        break;
    }
    return QString();
}

bool mayOpenDownloadUrl(const QString& downloadUrl)
{
    // Strict parsing makes a malformed address invalid instead of repairing it.
    const QUrl url(downloadUrl.trimmed(), QUrl::StrictMode);
    return isHttpUrl(url) && !url.host().isEmpty();
}

MessageBoxRequest updateAvailableBox(const UpdateCheckResult& result)
{
    const QString notes =
        result.releaseNotes.isEmpty() ? KestrovaText::tr("A newer version is available.") : result.releaseNotes;
    MessageBoxRequest box;
    box.icon = QMessageBox::Information;
    box.title = KestrovaText::tr("Update Available");
    // One arg() call fills the four places in a single pass, so a %1 inside the notes stays as
    // text.
    box.text = KestrovaText::tr("A new version of Kestrova is available.\n\nCurrent: %1\nLatest: %2 (%3)\n\n%4")
                   .arg(result.currentVersion, result.latestVersion, result.releaseDate, notes);
    box.buttons = QMessageBox::NoButton;
    // The order must match UpdateDialogButton, whose values are positions in this list.
    box.customButtons = {{KestrovaText::tr("Download"), QMessageBox::AcceptRole},
                         {KestrovaText::tr("Skip This Version"), QMessageBox::DestructiveRole},
                         {KestrovaText::tr("Later"), QMessageBox::RejectRole}};
    return box;
}
