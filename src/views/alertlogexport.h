#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The message log's export text: the header line, then one tab-separated line per
// row, joined with line feeds and no break after the last line. Tabs and line
// breaks inside a cell become single blanks so every record stays one line.
QString alertLogExportText(const QList<QStringList>& rows);

// A cell text made safe for one tab-separated field.
QString alertLogExportField(const QString& text);
