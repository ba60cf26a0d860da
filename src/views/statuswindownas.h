#pragma once

#include <QList>
#include <QStringList>

struct NasSnapshot;

// The rows of the status window's NAS table (Host, Link, Slot, Model, Status,
// Temp): one per disk of an online box with disk rows, one for any other box.
QList<QStringList> nasStatusRows(const QList<NasSnapshot>& boxes);
