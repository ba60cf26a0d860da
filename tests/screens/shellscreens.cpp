// The start-up box about program folders that another user owns or can change, and
// about a symbolic link where the program keeps a file of its own.
#include "screens/screenregistry.h"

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
