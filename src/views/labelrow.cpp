/*
 * Builds a name-and-value row in a given style and hands the value label back through a pointer,
 * so the caller can change its text later.
 */
#include "views/labelrow.h"

#include "views/themedstyle.h"

#include <QHBoxLayout>
#include <QLabel>

QFont pointFont(const QFont& base, int pointSize, bool bold)
{
    QFont font = base;
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

// Both `parent` and `value` must be non-null. The labels belong to the parent, but the returned
// layout has no parent yet, so the caller must add it to one.
QHBoxLayout* makeLabelRow(QWidget* parent, const QString& name, const LabelRowStyle& style, QLabel** value)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(style.spacing);
    auto* nameLabel = new QLabel(name, parent);
    nameLabel->setFont(pointFont(parent->font(), style.namePointSize, false));
    setThemedStyle(nameLabel, style.nameColor);
    nameLabel->setMinimumWidth(style.nameMinimumWidth);
    *value = new QLabel(QStringLiteral("-"), parent);
    (*value)->setFont(pointFont(parent->font(), style.valuePointSize, true));
    setThemedStyle(*value, style.valueColor);
    if (style.valueMinimumWidth > 0)
        (*value)->setMinimumWidth(style.valueMinimumWidth);
    // The name gets no stretch; a positive value stretch lets the value label take the spare
    // width.
    row->addWidget(nameLabel, 0);
    row->addWidget(*value, style.valueStretch);
    return row;
}
