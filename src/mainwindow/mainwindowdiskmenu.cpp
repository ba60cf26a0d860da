// The disk list's context menu and the per-disk dialogs.
#include "mainwindow/kestrova.h"

void Kestrova::onDiskListContextMenu(const QPoint& pos)
{
    Q_UNUSED(pos);
}

void Kestrova::openDiskTempThresholdDialog(int diskIndex)
{
    Q_UNUSED(diskIndex);
}

void Kestrova::openSmartCalibrationDialog(int diskIndex)
{
    Q_UNUSED(diskIndex);
}
