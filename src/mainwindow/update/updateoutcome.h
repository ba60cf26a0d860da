#pragma once

#include "services/update/updatecheck.h"
#include "views/prompter.h"

// What the main window shows after an update check.
enum class UpdateCheckOutcome {
    Nothing,          // a silent check without news, or the newer version was dismissed
    OfferUpdate,      // the "Update Available" dialog
    UpToDate,         // "Kestrova %1 is up to date."
    CheckFailed,      // "Unable to check for updates.\n%1"
};
UpdateCheckOutcome updateCheckOutcome(const UpdateCheckResult& result, const QString& dismissedVersion, bool silent);

// The line the log gets instead of a box where nobody can see one (no display, the
// service's child); empty for Nothing. The manifest's texts go in on one line each,
// cut short: a manifest may come from a hostile server.
QString updateCheckLogLine(UpdateCheckOutcome outcome, const UpdateCheckResult& result);

// The "Download" button opens the manifest's URL only when it is an http or https
// address: the manifest may come from a local file or a hostile server, and must not
// open local files or start programs through other URL schemes.
bool mayOpenDownloadUrl(const QString& downloadUrl);

// The "Update Available" box: the versions, the release date and notes, and the
// buttons "Download", "Skip This Version" and "Later" (custom buttons 0, 1, 2).
enum UpdateDialogButton { UpdateDownload = 0, UpdateSkipVersion = 1, UpdateLater = 2 };
MessageBoxRequest updateAvailableBox(const UpdateCheckResult& result);
