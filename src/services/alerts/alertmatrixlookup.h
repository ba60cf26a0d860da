#pragma once

#include "app/settings/alertconfig.h"

#include <QString>

// The matrix row of an alert type (the three sector types share badSectors), or null
// for a type the matrix does not know: no balloon, pop-up or e-mail for it.
const AlertMatrixEntry* alertMatrixEntry(const AlertMatrix& matrix, const QString& alertType);
AlertMatrixEntry* alertMatrixEntry(AlertMatrix& matrix, const QString& alertType);
