#pragma once

#include "disk/diskinfo.h"

#include <QCoreApplication>

// Turns the health fields of a disk record into a 0..100 score, a level and a
// one-line summary of the findings; a record without health data gets score -1,
// level Unknown and a summary saying so. Pure: touches only the record it is given.
class HealthScorer {
    Q_DECLARE_TR_FUNCTIONS(HealthScorer)
public:
    static void evaluate(DiskInfo& disk);
    static int levelForScore(int score);
};
