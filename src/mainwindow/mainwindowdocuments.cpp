// Health report exports of the selected disk and of all monitored disks.
#include "mainwindow/kestrova.h"

void Kestrova::onExportReportTriggered()
{
}

void Kestrova::onExportPdfReportTriggered()
{
}

void Kestrova::onExportBatchReportTriggered()
{
}

void Kestrova::onExportBatchPdfReportTriggered()
{
}
