#pragma once

#include <QString>
#include <zip.h>

// libzip (with libcrypto and the compression libraries it brings) is loaded when
// the first archive is written or checked instead of with the program: most starts
// write none.
struct ZipFunctions {
    decltype(&zip_open) open = nullptr;
    decltype(&zip_close) close = nullptr;
    decltype(&zip_discard) discard = nullptr;
    decltype(&zip_dir_add) addFolder = nullptr;
    decltype(&zip_file_add) addFile = nullptr;
    decltype(&zip_source_file) fileSource = nullptr;
    decltype(&zip_source_free) freeSource = nullptr;
    decltype(&zip_get_error) archiveError = nullptr;
    decltype(&zip_error_code_zip) errorCode = nullptr;
};

// The loaded library, or null with the reason in *error.
const ZipFunctions* loadZipLibrary(QString* error = nullptr);
