#pragma once

#include <QString>

class QWidget;

// Labels and tool tips guess whether a text is markup; the texts of this program carry
// what disks, peers and files say (a model name, an endpoint's error page, a volume
// label), which must show as the characters they are, never as markup or links.

// Every label under root (root included) that would guess shows its text as plain
// text; a label set to rich text on purpose keeps it.
void showLabelsAsPlainText(QWidget* root);

// A tool tip that shows the text as it is.
QString plainToolTip(const QString& text);
