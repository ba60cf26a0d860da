#pragma once

#include <QString>
#include <curl/curl.h>

namespace platform {

// The functions of libcurl the program uses. libcurl, with the twenty-odd libraries
// it brings (its TLS library among them), is loaded when the first transfer needs it
// instead of with the program: most starts never upload a backup or reach a peer.
struct CurlFunctions {
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL* curl, CURLoption option, ...) = nullptr;
    CURLcode (*easyGetinfo)(CURL* curl, CURLINFO info, ...) = nullptr;
    CURLcode (*easyPerform)(CURL* curl) = nullptr;
    void (*easyCleanup)(CURL* curl) = nullptr;
    const char* (*easyStrerror)(CURLcode code) = nullptr;
    CURLM* (*multiInit)() = nullptr;
    CURLMcode (*multiSetopt)(CURLM* multi, CURLMoption option, ...) = nullptr;
    CURLMcode (*multiAddHandle)(CURLM* multi, CURL* curl) = nullptr;
    CURLMcode (*multiRemoveHandle)(CURLM* multi, CURL* curl) = nullptr;
    CURLMcode (*multiSocketAction)(CURLM* multi, curl_socket_t socket, int events, int* running) = nullptr;
    CURLMsg* (*multiInfoRead)(CURLM* multi, int* queued) = nullptr;
    CURLMcode (*multiCleanup)(CURLM* multi) = nullptr;
    curl_slist* (*slistAppend)(curl_slist* list, const char* text) = nullptr;
    void (*slistFreeAll)(curl_slist* list) = nullptr;
};

// The loaded and initialised library, or null with the reason in *error. Loaded once
// per process; later calls return the same functions (or the same failure).
const CurlFunctions* loadCurl(QString* error);

} // namespace platform
