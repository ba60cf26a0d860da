/*
 * Finds the fixed route of a request path by walking a constant table from top to bottom. Several
 * paths can lead to the same group and body, as "/" and "/status" do. The result points into
 * static storage, so callers keep it without owning it.
 */
#include "services/webstatus/webstatusroutes.h"

namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kJson = "application/json; charset=utf-8";
constexpr const char* kXml = "application/xml; charset=utf-8";

constexpr const char* kStatusHtml = "<html><body>No data</body></html>";
constexpr const char* kStatusJson = R"({"disks":[]})";
constexpr const char* kHelpHtml = "<html><body><h1>Kestrova WebStatus API</h1></body></html>";
constexpr const char* kFeatures = R"({"orqParity":"see /help.html"})";
constexpr const char* kStatusXml = R"(<?xml version="1.0"?><KestrovaStatus/>)";
constexpr const char* kSelfTestNotConfigured = R"({"ok":false,"error":"selfTestNotConfigured"})";

struct PathRoute {
    const char* path;
    WebStatusRoute route;
};

// The server uses group - 1 as index into its callbacks and its last answers, so "/status.json"
// with group 2 takes slot 1. Paths of one group must share a content type, because the kept
// answer's head already contains it. A final true subjects the route to the server's extra checks
// for agent commands.
const PathRoute kRoutes[] = {
    {"/", {1, kHtml, kStatusHtml, false}},
    {"/index.html", {1, kHtml, kStatusHtml, false}},
    {"/status", {1, kHtml, kStatusHtml, false}},
    {"/status.json", {2, kJson, kStatusJson, false}},
    {"/api/status", {2, kJson, kStatusJson, false}},
    {"/help", {3, kHtml, kHelpHtml, false}},
    {"/help.html", {3, kHtml, kHelpHtml, false}},
    {"/api", {3, kHtml, kHelpHtml, false}},
    {"/features.json", {4, kJson, kFeatures, false}},
    {"/status.xml", {5, kXml, kStatusXml, false}},
    {"/wmi/status.xml", {5, kXml, kStatusXml, false}},
    {"/agent/v1/ping", {6, kJson, R"({"ok":true,"agent":"Kestrova","protocol":1})", false}},
    {"/agent/v1/info", {7, kJson, R"({"agent":"Kestrova","protocol":1})", false}},
    {"/agent/v1/refresh", {8, kJson, R"({"ok":false,"error":"refreshNotConfigured"})", true}},
    {"/agent/v1/selftest/short", {9, kJson, kSelfTestNotConfigured, true}},
    {"/agent/v1/selftest/extended", {10, kJson, kSelfTestNotConfigured, true}},
    {"/agent/v1/acoustic", {11, kJson, R"({"ok":false,"error":"acousticNotConfigured"})", true}},
    {"/agent/v1/selftest/status", {12, kJson, R"({"ok":false,"error":"selfTestStatusNotConfigured"})", false}},
};

} // namespace

const WebStatusRoute* findWebStatusRoute(QByteArrayView path)
{
    // The query must be cut off beforehand: "/status?key=a" matches no entry, and neither does
    // "/status/".
    for (const PathRoute& entry : kRoutes) {
        if (path == QByteArrayView(entry.path))
            return &entry.route;
    }
    return nullptr;
}
