#pragma once

#include <QString>

class SingleInstanceGuard;

// The restart after a language change: the ending instance starts its successor
// and quits. The successor must not be turned away by the single-instance name the
// ending instance still holds for a moment (nor find the status server's port or the
// hot keys taken), so it waits until that instance is gone.

// The environment variable that marks a successor start.
extern const char kReplacesInstanceVariable[]; // "KESTROVA_REPLACES_INSTANCE"

// Starts the program again (its own file, no arguments, no working folder) as a
// successor. False when it could not be started.
bool startSuccessorInstance();

// Takes the single-instance name: at once for a normal start; for a successor,
// retrying until the ending instance has released it, at most timeoutMs. The mark
// is removed from the environment so that programs this one starts do not inherit it.
bool listenAsInstance(SingleInstanceGuard& guard, int timeoutMs = 30000);
