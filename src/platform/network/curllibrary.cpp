/*
 * Fills the table of libcurl functions on demand and initialises the library, so that callers
 * reach libcurl only through the pointers loadCurl returns.
 */
#include "platform/network/curllibrary.h"

#include "platform/system/libraryfunction.h"

namespace platform {

namespace {

// Stops at the first name the library lacks and returns false, so a success means every pointer in
// the table is set.
bool resolveCurl(QLibrary& library, CurlFunctions& f)
{
    // Kept out of the table because only this function calls it.
    CURLcode (*globalInit)(long flags) = nullptr;
    if (!resolveInto(library, "curl_global_init", &globalInit) || !resolveInto(library, "curl_easy_init", &f.easyInit)
        || !resolveInto(library, "curl_easy_setopt", &f.easySetopt)
        || !resolveInto(library, "curl_easy_getinfo", &f.easyGetinfo)
        || !resolveInto(library, "curl_easy_perform", &f.easyPerform)
        || !resolveInto(library, "curl_easy_cleanup", &f.easyCleanup)
        || !resolveInto(library, "curl_easy_strerror", &f.easyStrerror)
        || !resolveInto(library, "curl_multi_init", &f.multiInit)
        || !resolveInto(library, "curl_multi_setopt", &f.multiSetopt)
        || !resolveInto(library, "curl_multi_add_handle", &f.multiAddHandle)
        || !resolveInto(library, "curl_multi_remove_handle", &f.multiRemoveHandle)
        || !resolveInto(library, "curl_multi_socket_action", &f.multiSocketAction)
        || !resolveInto(library, "curl_multi_info_read", &f.multiInfoRead)
        || !resolveInto(library, "curl_multi_cleanup", &f.multiCleanup)
        || !resolveInto(library, "curl_slist_append", &f.slistAppend)
        || !resolveInto(library, "curl_slist_free_all", &f.slistFreeAll))
        return false;
    // Runs once all names are found and before the table is handed out, since libcurl wants its
    // global set-up done ahead of other calls.
    globalInit(CURL_GLOBAL_DEFAULT);
    return true;
}

} // namespace

const CurlFunctions* loadCurl(QString* error)
{
    return loadLibraryFunctions("curl", 4, resolveCurl, error);
}

} // namespace platform
