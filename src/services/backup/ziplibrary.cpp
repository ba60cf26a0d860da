#include "services/backup/ziplibrary.h"

#include "platform/system/libraryfunction.h"

#include <optional>

const ZipFunctions* loadZipLibrary(QString* error)
{
    static QString failure;
    static const std::optional<ZipFunctions> loaded = []() -> std::optional<ZipFunctions> {
        // libzip 1.x carries the soname libzip.so.4.
        QLibrary library(QStringLiteral("zip"), 4);
        ZipFunctions f;
        using platform::resolveInto;
        if (!resolveInto(library, "zip_open", &f.open) || !resolveInto(library, "zip_close", &f.close)
            || !resolveInto(library, "zip_discard", &f.discard) || !resolveInto(library, "zip_dir_add", &f.addFolder)
            || !resolveInto(library, "zip_file_add", &f.addFile)
            || !resolveInto(library, "zip_source_file", &f.fileSource)
            || !resolveInto(library, "zip_source_free", &f.freeSource)
            || !resolveInto(library, "zip_get_error", &f.archiveError)
            || !resolveInto(library, "zip_error_code_zip", &f.errorCode)) {
            failure = QStringLiteral("libzip could not be loaded: %1").arg(library.errorString());
            return std::nullopt;
        }
        return f;
    }();
    if (!loaded && error)
        *error = failure;
    return loaded ? &*loaded : nullptr;
}
