// The start-up boxes: program folders that another user owns or can change, a symbolic
// link where the program keeps a file of its own, a history file that cannot be opened,
// and no raw disk access.
#include "screens/screenregistry.h"

#include "app/shell/admincheck.h"
#include "app/shell/refusedfolders.h"
#include "mainwindow/startupwarnings.h"
#include "views/widgetprompter.h"

using screens::ScreenContext;

KESTROVA_SCREEN("shell-unsafe-folder", QSize(), [](const ScreenContext&) {
    MessageBoxRequest request;
    request.icon = QMessageBox::Warning;
    request.title = RefusedFolders::title();
    request.text = RefusedFolders::text({{QStringLiteral("/home/ana/.local/share/Tolvane"), platform::FolderProblem::OtherOwner, 0, 0755},
                                         {QStringLiteral("/home/ana/.config/Tolvane"), platform::FolderProblem::OpenToOthers, 1000, 0777},
                                         {QStringLiteral("/home/ana/.local/share/Tolvane/Tolvane/kestrova.db"),
                                          platform::FolderProblem::Link, 1000, 0777}});
    return buildMessageBox(nullptr, request);
});

// The start without raw disk access: how to get SMART data without running the window as root.
KESTROVA_SCREEN("shell-root-privileges", QSize(), [](const ScreenContext&) {
    MessageBoxRequest request;
    request.icon = QMessageBox::Warning;
    request.title = QCoreApplication::translate("Kestrova", "Root Privileges Required");
    request.text = AdminCheck::requirementMessage();
    return buildMessageBox(nullptr, request);
});

KESTROVA_SCREEN("shell-database-error", QSize(), [](const ScreenContext&) {
    MessageBoxRequest request;
    request.icon = QMessageBox::Warning;
    request.title = QCoreApplication::translate("Kestrova", "Database Error");
    request.text = historyOpenWarningText(QStringLiteral("/home/ana/.local/share/Tolvane/Tolvane/kestrova.db"),
                                          QStringLiteral("file is not a database"));
    return buildMessageBox(nullptr, request);
});
