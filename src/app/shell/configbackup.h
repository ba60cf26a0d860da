#pragma once

#include "app/shell/importreview.h"

#include <QString>

struct AppSettings;

// Every key of the settings store, copied in its stored form (secrets stay
// protected) into an INI file, and back. Imports change only the store; a record
// loaded earlier keeps its values. Keys that need a confirmation (importreview.h)
// are applied only when `confirm` accepts them; the rest is applied either way and
// the keys held back are listed in *heldBack and, on success, in *error.

bool backupConfigurationToFile(const QString& path, QString* error = nullptr);
bool restoreConfigurationFromFile(const QString& path, QString* error = nullptr, const ImportConfirmation& confirm = {},
                                  QStringList* heldBack = nullptr);

// The .ebk project: header, the backup project and a copy of the whole store.
// The record is saved to the store first, so the copy reflects it.
bool exportEbkProject(const QString& path, const AppSettings& settings, QString* error = nullptr);
bool importEbkProject(const QString& path, QString* error = nullptr, const ImportConfirmation& confirm = {},
                      QStringList* heldBack = nullptr);

// Writes imported values into the store (see importreview.h) and syncs it;
// failureText when the store cannot be written, else the held-back notice.
bool applyImportToStore(const ImportedValues& values, const ImportConfirmation& confirm, QStringList* heldBack, QString* error,
                        const char* failureText);

// true when the path names the file the settings store itself lives in.
bool isLiveSettingsFile(const QString& path);
