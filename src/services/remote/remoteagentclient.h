#pragma once

#include "services/remote/remoteagenthost.h"

#include <QJsonObject>

// Fills the status fields of a snapshot from an agent's "/status.json" object; a
// missing member or one of another type gives that field's default.
void applyAgentStatusDocument(const QJsonObject& status, RemoteAgentSnapshot& snapshot);

// Polls one agent: ping, then its status document (10000 ms each). label, url and
// polledAt are always set; a failure leaves online false and its text in `error`.
bool fetchRemoteAgentSnapshot(const RemoteAgentHost& host, RemoteAgentSnapshot* snapshot, QString* error = nullptr);

// The agent commands: one GET each; the reply body goes unchanged to `reply`.
bool requestRemoteRefresh(const RemoteAgentHost& host, QString* reply = nullptr, QString* error = nullptr);
bool requestRemoteShortSelfTest(const RemoteAgentHost& host, QString* reply = nullptr, QString* error = nullptr);
bool requestRemoteExtendedSelfTest(const RemoteAgentHost& host, QString* reply = nullptr, QString* error = nullptr);
bool queryRemoteSelfTestStatus(const RemoteAgentHost& host, QString* reply = nullptr, QString* error = nullptr);
// The level is limited to 0..255.
bool requestRemoteAcoustic(const RemoteAgentHost& host, int level, QString* reply = nullptr, QString* error = nullptr);
