#pragma once

#include <QHash>
#include <QString>

// Preferences of one disk, kept in the settings store under diskPrefsGroup(key)
// and read afresh at each use (no cache).
struct DiskPrefs {
    bool showInMainWindow = true;
    bool showTrayTemperatureIcon = true;
    bool useCustomTempThresholds = false;
    int yellowTempC = 43;
    int redTempC = 50;
    QHash<int, qint64> smartRawOffsets; // attribute id -> display offset; zero offsets are not stored
};

// A disk's warning and critical temperatures; custom when they come from its own limits.
struct TempThresholds {
    int warningC = 0;
    int criticalC = 0;
    bool custom = false;
};

// "diskPrefs/%1" with the disk key. A key holding "/", "\" or "%" is written with
// those characters percent-encoded so it stays one group and cannot reach
// another disk's group; any other key is used as it is.
QString diskPrefsGroup(const QString& diskKey);

// Read from a fresh default settings store; missing keys give the defaults.
DiskPrefs loadDiskPrefs(const QString& diskKey);
void saveDiskPrefs(const QString& diskKey, const DiskPrefs& prefs);

// A disk whose key changes takes its preferences along: copied first (only when the
// new key has none of its own), removed from the old key once its history moved.
void copyDiskPrefs(const QString& fromKey, const QString& toKey);
void removeDiskPrefs(const QString& diskKey);

// Custom limits bounded (warning 20..100, critical at most 110 and above the
// warning), otherwise the global pair unchanged.
TempThresholds effectiveTempThresholds(const QString& diskKey, int globalWarningC, int globalCriticalC);
// The same rule on already loaded preferences.
TempThresholds effectiveTempThresholds(const DiskPrefs& prefs, int globalWarningC, int globalCriticalC);
