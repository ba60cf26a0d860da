#pragma once

#include "disk/diskinfo.h"

#include <QDateTime>
#include <QList>

class HistoryDatabase;

namespace screens {

// Fills the database with `days` days of samples every three hours up to `now` for
// each disk (temperatures with a daily swing, health drifting to the disk's current
// score, growing reallocated sectors on a failing disk), a few alerts and
// benchmark runs. Deterministic for the same disks and time.
void fillHistory(HistoryDatabase& history, const QList<DiskInfo>& disks, const QDateTime& now, int days);

} // namespace screens
