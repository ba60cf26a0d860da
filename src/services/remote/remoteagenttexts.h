#pragma once

#include <QCoreApplication>

// The translation context of the remote-agent client's texts.
class RemoteAgentClient {
    Q_DECLARE_TR_FUNCTIONS(RemoteAgentClient)
};
