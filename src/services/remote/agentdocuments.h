#pragma once

#include <QString>

// The documents this installation serves on "/agent/v1/ping" and "/agent/v1/info",
// written compactly with members in key order.
QString buildAgentPingJson();
QString buildAgentInfoJson(const QString& hostName, const QString& version);
