#pragma once

#include "app/history/historysamples.h"
#include "disk/diskinfo.h"
#include "disk/displaynames.h"
#include "disk/selfteststatus.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// The value texts shared by the Markdown and HTML forms of the health reports.

// The tool line of every report: the program's version text.
QString reportToolText();

// Local ISO 8601 to the second, "T" between date and time, no offset.
QString reportTimeText(const QDateTime& time);

// "&", "<" and ">" as entities, in that order; quotes stay as they are.
QString reportHtmlEscape(const QString& text);

// The fixed Chinese level word printed beside the English level name.
QString healthLevelChineseWord(int level);

QString reportTemperatureText(int temperatureC);
QString reportYesNo(bool value);
QString reportThresholdText(int threshold);
QString reportCriticalWarningText(int criticalWarning);
// Rounded IOPS or "-" when not measured; the Markdown form adds " IOPS".
QString reportIopsText(double iops);
QString reportMarkdownIopsText(double iops);

// The value cells of one history sample after its time: temperature and score as
// stored, then the three sector counts; a sample whose health was not read shows
// "N/A" for its score and counts, which mean nothing there.
QStringList reportSampleValues(const DiskSample& sample);

// "%1 (%2%)" while running, "%1 [Passed]" / "%1 [Failed]" when finished, else the text.
QString formatSelfTestStatus(const SelfTestStatus& status);

// Makes a value safe inside one Markdown table cell: "|" is escaped and line
// breaks become "<br>", so the value cannot end the cell or the row.
QString markdownCell(const QString& value);

// One Markdown table row: every cell made safe, joined by " | ", ended by " |\n".
QString markdownTableRow(const QStringList& cells);
