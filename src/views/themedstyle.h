#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

// The views colour some texts with fixed colours chosen for the light look. In the
// dark look each of them is shown as a lighter counterpart, so no text ends up dark
// on a dark background; in the light look the colour stays exactly as given.

// The colour to show now for a colour of the light look.
QColor themedTextColor(const QColor& lightColor);

// "color: <themed colour>;" followed by the extra declarations, set on the label and
// remembered, so refreshThemedStyles can set it again after a theme change.
void setThemedStyle(QLabel* label, const QColor& lightColor, const QString& extraDeclarations = QString());
// Drops the label's own colour (it takes the look's text colour).
void clearThemedStyle(QLabel* label);

// Sets the remembered style of every label below the widget for the current look.
void refreshThemedStyles(QWidget* root);
