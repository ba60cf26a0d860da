#pragma once

#include "app/history/alertrecord.h"
#include "app/history/diskkeymoves.h"
#include "app/settings/alertconfig.h"
#include "disk/diskinfo.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class CriticalActionLatch;
class HistoryDatabase;
struct AppSettings;

// The steps of one monitoring cycle that need no window, in the order the cycle runs
// them on the GUI thread.

// One disk profile and one sample (with its attribute rows) per disk, all in one write
// batch: one commit per cycle. Before that, each disk whose key is new takes along
// the history and preferences of an earlier key that can only be its own
// (planDiskKeyMoves); the moves that landed are returned.
QList<DiskKeyMove> recordCycleHistory(HistoryDatabase& database, const QList<DiskInfo>& disks);

// What the window keeps by disk key follows the moves: the previous states (the base
// of the health-drop rule and of the drive-change records) and the critical-action latch.
void followDiskKeyMoves(const QList<DiskKeyMove>& moves, QHash<QString, DiskInfo>* previousStates,
                        CriticalActionLatch* latch);

// The cycle's alert records: the rules against the previous states, then the drive
// connected and disconnected records. *previousStates is replaced by the new list
// (a later disk with the same key wins; a disk whose health could not be read keeps
// its last state with health data, AlertManager::nextPreviousStates) before the caller dispatches anything, so a
// cycle that runs while a modal alert box is open compares against this list, and
// this cycle never puts its older list back afterwards.
QList<AlertRecord> cycleAlerts(const QList<DiskInfo>& disks, const AlertConfig& config, const AppSettings& settings,
                               QHash<QString, DiskInfo>* previousStates, const QDateTime& now);

// The disk keys the alert rules looked at (the disks shown in the main window).
QSet<QString> evaluatedDiskKeys(const QList<DiskInfo>& disks);
