#pragma once

#include <QList>
#include <QStringList>

// The "|"-separated fields of each host-list line (remote agents, NAS boxes): lines
// are trimmed, blank lines and lines starting with "#" skipped, empty fields kept,
// lines with fewer than two fields dropped; fields are not trimmed.
QList<QStringList> splitHostLines(const QStringList& lines);
