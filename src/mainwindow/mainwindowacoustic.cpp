// The ATA acoustic level: applied after every scan and on an agent request.
#include "mainwindow/kestrova.h"

#include "app/control/acousticsettings.h"
#include "mainwindow/documents/agentanswers.h"

void Kestrova::applyAcousticLevel(int level)
{
    if (!adminElevated)
        return;
    ::applyAcousticLevel(disks, level, settings);
}

QString Kestrova::handleAgentAcousticRequest(const QUrl& requestUrl)
{
    const int level = agentAcousticLevel(requestUrl, settings.acousticLevel);
    const AgentAnswer answer = agentAcousticAnswer(adminElevated, level);
    // The disks are touched only after the answer has been sent.
    if (answer.queueWork)
        QMetaObject::invokeMethod(this, [this, level] { onQueuedAcousticRequest(level); }, Qt::QueuedConnection);
    return answer.body;
}

void Kestrova::onQueuedAcousticRequest(int level)
{
    applyAcousticLevel(level);
}
