#pragma once

#include <QString>

// The surface-scan engine writes its summaries, progress lines and issue kinds in
// English: they are stored and reported as they are. These give the same texts in
// the program's language for the window to show; a text they do not know comes
// back unchanged.

// A summary or progress line of the surface scan ("Quick Scan found 2 read errors
// and 1 slow sectors in 4096 sectors.", "Scanning LBA ...").
QString displayedSurfaceScanText(const QString& text);

// "Read Error", "Slow Sector" or "Slow Block".
QString displayedSectorIssueKind(const QString& kind);
