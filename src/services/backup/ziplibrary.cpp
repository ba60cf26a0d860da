/*
 * Loads libzip at run time instead of linking to it, with resolveZip as the callback that fills
 * the table of function pointers.
 */
#include "services/backup/ziplibrary.h"

#include "platform/system/libraryfunction.h"

namespace {

bool resolveZip(QLibrary& library, ZipFunctions& f)
{
    using platform::resolveInto;
    // The chain stops at the first function that cannot be resolved and returns false, so true
    // means that the table is completely filled.
    return resolveInto(library, "zip_open", &f.open) && resolveInto(library, "zip_close", &f.close)
        && resolveInto(library, "zip_discard", &f.discard) && resolveInto(library, "zip_dir_add", &f.addFolder)
        && resolveInto(library, "zip_file_add", &f.addFile) && resolveInto(library, "zip_source_file", &f.fileSource)
        && resolveInto(library, "zip_source_free", &f.freeSource)
        && resolveInto(library, "zip_get_error", &f.archiveError)
        && resolveInto(library, "zip_error_code_zip", &f.errorCode);
}

} // namespace

const ZipFunctions* loadZipLibrary(QString* error)
{
    // libzip 1.x carries the soname libzip.so.4.
    return platform::loadLibraryFunctions("zip", 4, resolveZip, error);
}
