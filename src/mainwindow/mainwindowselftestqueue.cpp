// The self-test queue and its weekly schedule.
#include "mainwindow/kestrova.h"

void Kestrova::checkScheduledSelfTest()
{
}
