/*
 * Renders the status documents from one snapshot so that they agree, and keeps the result until it
 * is marked stale; the help page is kept separately, keyed by its port.
 */
#include "mainwindow/documents/statusdocumentcache.h"

#include "services/jobs/selftestqueue.h"

#include <algorithm>

StatusDocumentSet buildStatusDocumentSet(const StatusSnapshot& snapshot, const QString& version)
{
    StatusDocumentSet documents;
    documents.html = buildStatusHtml(snapshot);
    documents.json = buildStatusJson(snapshot);
    documents.xml = buildStatusXml(snapshot);
    documents.agentInfo = buildAgentInfoWithHost(snapshot.hostName, version, snapshot.host);
    documents.selfTestStatus = buildSelfTestStatusJson(snapshot.selfTestBatch);
    documents.selfTestEligibleDisks =
        int(std::count_if(snapshot.monitoredDisks.cbegin(), snapshot.monitoredDisks.cend(), isSelfTestCapable));
    return documents;
}

const StatusDocumentSet& StatusDocumentCache::current()
{
    if (m_stale) {
        // The flag is cleared only after the build returns, so a build that throws leaves the
        // cache stale.
        m_documents = m_build();
        m_stale = false;
    }
    return m_documents;
}

const QString& StatusDocumentCache::helpPage(quint16 port)
{
    // The empty test makes the first call build even for port 0, the initial m_helpPort.
    if (m_helpPage.isEmpty() || port != m_helpPort) {
        m_helpPage = apiHelpPage(port);
        m_helpPort = port;
    }
    return m_helpPage;
}
