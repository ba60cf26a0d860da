#pragma once

#include <QString>

// The program's one version: the application version set at start-up, the text
// "--version" prints, the About box and the reports' tool line.
extern const char kProgramVersion[]; // "2.14.0-mvp"

// "Kestrova 2.14.0-mvp".
QString programVersionText();
