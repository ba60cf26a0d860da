#pragma once

#include "platform/security/privatefiles.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

// What the window says about program folders that were not used because another
// user owns them or can change them, and about symbolic links found where the program
// keeps its own files and folders (see platform::takeRefusedFolders).
class RefusedFolders {
    Q_DECLARE_TR_FUNCTIONS(RefusedFolders)
public:
    static QString title();
    // One paragraph per folder; empty when there is none.
    static QString text(const QList<platform::FolderRefusal>& refusals);
    // The text of the folders refused since the last call.
    static QString takeText() { return text(platform::takeRefusedFolders()); }
};
