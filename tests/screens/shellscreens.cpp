// The start-up box about program folders that another user owns or can change.
#include "screens/screenregistry.h"

#include "app/shell/refusedfolders.h"
#include "views/widgetprompter.h"

using screens::ScreenContext;

KESTROVA_SCREEN("shell-unsafe-folder", QSize(), [](const ScreenContext&) {
    MessageBoxRequest request;
    request.icon = QMessageBox::Warning;
    request.title = RefusedFolders::title();
    request.text = RefusedFolders::text({{QStringLiteral("/home/ana/.local/share/Tolvane"), platform::FolderProblem::OtherOwner, 0, 0755},
                                         {QStringLiteral("/home/ana/.config/Tolvane"), platform::FolderProblem::OpenToOthers, 1000, 0777}});
    return buildMessageBox(nullptr, request);
});
