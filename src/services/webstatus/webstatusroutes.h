#pragma once

#include <QByteArray>

// The fixed routes of the status server. Each route belongs to one content group
// (1..12, the order of the server's content callbacks).
struct WebStatusRoute {
    int group = 0;
    const char* contentType = "";
    const char* defaultBody = "";
    // Agent commands that start work on this machine (scan, self-tests, acoustic level).
    bool changesState = false;
};

// The route whose path equals `path` (Latin-1 bytes) exactly, case-sensitive, or null.
const WebStatusRoute* findWebStatusRoute(QByteArrayView path);
