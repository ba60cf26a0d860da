#pragma once

#include "app/settings/appsettings.h"

// The decisions the main window takes when it adopts the settings dialog's record.

// The record the window adopts after OK: the dialog's record for every field the
// dialog has a control for; the fields it has none for ("ui/statusWindowAlwaysOnTop",
// the status e-mail, backup and self-test stamps, "update/dismissedVersion", the
// FTP account and path) from the window's own record, which may have been written
// while the dialog was open; "update/lastCheckAt" the later of the two.
AppSettings mergeAcceptedSettings(const AppSettings& fromDialog, const AppSettings& window);

// Scheduled extended self-tests were switched on by this change.
bool extendedSelfTestsSwitchedOn(const AppSettings& before, const AppSettings& after);

// The autostart entry must be rewritten: start with Windows changed, or it stays on
// and its monitor-only option changed.
bool startupEntryChanged(const AppSettings& before, const AppSettings& after);

// Whether the start-up password counts as typed after the change: a password that
// was cleared or changed unlocks; an unchanged one keeps the previous state.
bool passwordUnlockedAfter(const AppSettings& before, const AppSettings& after, bool unlocked);

// The disk filter of the scan changed ("monitor/usbDrives" or "monitor/raidDrives").
bool scanFilterChanged(const AppSettings& before, const AppSettings& after);
