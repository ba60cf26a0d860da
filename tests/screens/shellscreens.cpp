// The start-up boxes: program folders that another user owns or can change, a symbolic
// link where the program keeps a file of its own, and no raw disk access.
#include "screens/screenregistry.h"

#include "app/shell/admincheck.h"
#include "app/shell/refusedfolders.h"
#include "views/widgetprompter.h"

using screens::ScreenContext;

KESTROVA_SCREEN("shell-unsafe-folder", QSize(), [](const ScreenContext&) {
    MessageBoxRequest request;
    request.icon = QMessageBox::Warning;
    request.title = RefusedFolders::title();
    request.text = RefusedFolders::text({{QStringLiteral("/home/ana/.local/share/Tolvane"), platform::FolderProblem::OtherOwner},
                                         {QStringLiteral("/home/ana/.config/Tolvane"), platform::FolderProblem::OpenToOthers},
                                         {QStringLiteral("/home/ana/.local/share/Tolvane/Tolvane/kestrova.db"),
                                          platform::FolderProblem::Link}});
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
