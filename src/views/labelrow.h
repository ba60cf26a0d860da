#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QHBoxLayout;
class QLabel;
class QWidget;

// The font with that point size and weight.
QFont pointFont(const QFont& base, int pointSize, bool bold);

// How a statistic row of a tab looks: a name label and a bold value label.
struct LabelRowStyle {
    int spacing = 10;
    int namePointSize = 9;
    QColor nameColor;
    int nameMinimumWidth = 0;
    int valuePointSize = 10;
    QColor valueColor;
    int valueMinimumWidth = 0;
    int valueStretch = 0;
};

// A row (margins 0, 2, 0, 2) holding the name and a value label showing "-"; the
// caller may add more (a bar) to the returned layout.
QHBoxLayout* makeLabelRow(QWidget* parent, const QString& name, const LabelRowStyle& style, QLabel** value);
