#pragma once

#include "disk/diskinfo.h"
#include "disk/lifespan/lifespanestimate.h"
#include "services/reports/reportsources.h"

#include <QString>
#include <QTextStream>

// The per-drive parts of the health reports: the drive table (HTML rows, the
// full Markdown table and the short batch Markdown table) and the SMART table.

// The drive's self-test state as report text; reads the drive through the query.
QString selfTestStatusText(const DiskInfo& disk, const DriveReportSources& sources);

// The drive table rows without the surrounding table tags; text values escaped.
QString driveSummaryHtmlRows(const DiskInfo& disk, const LifespanEstimate& estimate, const QString& selfTestText);

// The "| Field | Value |" table of one drive followed by an empty line.
void writeDriveSummaryMarkdown(QTextStream& out, const DiskInfo& disk, const LifespanEstimate& estimate,
                               const QString& selfTestText);

// The shorter drive table of the batch Markdown report, followed by an empty line.
void writeBatchDriveSummaryMarkdown(QTextStream& out, const DiskInfo& disk, const LifespanEstimate& estimate,
                                    const QString& selfTestText);

// The SMART attribute table in Markdown, in attribute list order.
void writeSmartTableMarkdown(QTextStream& out, const DiskInfo& disk);
