#pragma once

#include "disk/diskinfo.h"
#include "views/prompter.h"

#include <QString>

// The rules of the disk list's two destructive actions, apart from their boxes.

// The shell script that wipes a disk's partition table with wipefs, the device
// file as one shell word (handed to the user on the clipboard, never run by the
// program).
QString reinitializeDiskScript(const DiskInfo& disk);

// The disk's name in the secure-erase confirmation: its name in the disk list (the
// model as stored, else its device file, else "Disk %1"). The question itself names
// the disk with its device name and model (LocalizedStrings::diskLabel).
QString secureEraseDiskName(const DiskInfo& disk);

// What the user types to confirm the secure erase: the serial number, or for a disk
// without one the name shown in the question.
QString secureEraseConfirmationText(const DiskInfo& disk);

// A typed confirmation matches when, blanks around both aside, it equals the
// expected text ignoring letter case; an empty input never matches.
bool confirmationMatches(const QString& typed, const QString& expected);

// Checks the temporary erase password typed twice: empty when it can be used,
// otherwise why not (translated).
QString temporaryErasePasswordProblem(const QString& first, const QString& second);

// The boxes of the two actions, as the window shows them (titles "Reinitialize disk
// structure" and "Secure erase").
MessageBoxRequest reinitializeQuestionBox(const DiskInfo& disk);       // disk without a serial: Yes/No
TextInputRequest reinitializeSerialPrompt(const DiskInfo& disk);       // disk with a serial
MessageBoxRequest reinitializeScriptCopiedBox(const QString& script);
MessageBoxRequest secureEraseQuestionBox(const DiskInfo& disk);
TextInputRequest secureEraseConfirmationPrompt(const DiskInfo& disk);  // serial, or the name without one
TextInputRequest secureErasePasswordPrompt(bool repeat);
