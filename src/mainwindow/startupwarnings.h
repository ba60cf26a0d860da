#pragma once

#include <QString>

// The start-up warning about a history that could not be opened: the program's
// message, then the file and why (the SQLite error text, or what kept the file from
// being used).
QString historyOpenWarningText(const QString& databaseFile, const QString& reason);
