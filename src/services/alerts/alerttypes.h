/*
 * Defines the strings shared by the rules that create alert records and the lookup that picks
 * their matrix row, so both sides match. Changing a value would stop records stored earlier from
 * matching.
 */
#pragma once

#include "app/history/alertrecord.h"

#include <QString>

// The stored type and severity strings (compared exactly, case-sensitive).
namespace AlertTypes {
inline const QString predictFailure = QStringLiteral("predict_failure");
inline const QString temperature = QStringLiteral("temperature");
inline const QString healthScore = QStringLiteral("health_score");
inline const QString healthDrop = QStringLiteral("health_drop");
// The three sector types stay separate in the records, although alertMatrixEntry() gives them one
// common row.
inline const QString reallocatedSectors = QStringLiteral("reallocated_sectors");
inline const QString pendingSectors = QStringLiteral("pending_sectors");
inline const QString uncorrectableSectors = QStringLiteral("uncorrectable_sectors");
inline const QString driveConnected = QStringLiteral("drive_connected");
inline const QString driveDisconnected = QStringLiteral("drive_disconnected");
inline const QString windowsDiskEvent = QStringLiteral("windows_disk_event");
} // namespace AlertTypes

namespace AlertSeverities {
inline const QString critical = QStringLiteral("critical");
inline const QString warning = QStringLiteral("warning");
} // namespace AlertSeverities
