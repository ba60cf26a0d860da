#pragma once

#include <QStringList>

class QTableWidget;
class QWidget;

// A read-only table of whole-row selection with alternating rows, no vertical
// header and a stretching last section, plus the column that stretches.
QTableWidget* makeReadOnlyTable(const QStringList& headers, int stretchColumn, QWidget* parent);

// Sets the text of a cell, creating the item when needed.
void setCellText(QTableWidget* table, int row, int column, const QString& text);
