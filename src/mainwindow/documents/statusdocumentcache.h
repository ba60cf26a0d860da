#pragma once

#include "mainwindow/documents/statusdocuments.h"

#include <QString>
#include <functional>

// The status server's documents that show the window's state. They change only when
// that state does (a cycle ends, a setting or a job's state changes), so they are
// built together from one snapshot then and served as they are until the next
// change: answering a request reads no settings, database or time-zone data.
struct StatusDocumentSet {
    QString html;           // "/"
    QString json;           // "/status.json"
    QString xml;            // "/status.xml"
    QString agentInfo;      // "/agent/v1/info"
    QString selfTestStatus; // "/agent/v1/selftest/status"
    // Monitored disks that can run a self-test, counted by the self-test commands.
    int selfTestEligibleDisks = 0;
};

// The snapshot carries the newest StatusJsonAlertRows alerts (the page shows the
// first StatusHtmlAlertRows of them) and the host object.
StatusDocumentSet buildStatusDocumentSet(const StatusSnapshot& snapshot, const QString& version);

// The documents of the last build, built again on first use after invalidate().
class StatusDocumentCache {
public:
    using Build = std::function<StatusDocumentSet()>;
    explicit StatusDocumentCache(Build build) : m_build(std::move(build)) {}

    const StatusDocumentSet& current();
    void invalidate() { m_stale = true; }

    // "/help.html" for the port it names, built again when the port changes.
    const QString& helpPage(quint16 port);

private:
    Build m_build;
    StatusDocumentSet m_documents;
    bool m_stale = true;
    QString m_helpPage;
    quint16 m_helpPort = 0;
};
