#pragma once

#include <QString>

// The surface-scan and storage-scan engines write their summaries, progress lines and
// issue kinds in English: they are stored and reported as they are. These give the
// same texts in the program's language for the window to show; a text they do not
// know comes back unchanged.

// A summary or progress line of the surface scan ("Quick Scan found 2 read errors
// and 1 slow sectors in 4096 sectors.", "Scanning LBA ...").
QString displayedSurfaceScanText(const QString& text);

// "Read Error", "Slow Sector" or "Slow Block".
QString displayedSectorIssueKind(const QString& kind);

// A summary or progress line of the storage analysis ("Scanned 6 top-level items on
// C:/ (2.52 TB used / 3.64 TB total).").
QString displayedSpaceScanText(const QString& text);

// A cell of the storage tab's volume table: drive type, partition style, disk kind
// or alignment ("Fixed", shown as "Internal"; "Basic", "1 MiB aligned", "Not aligned (512 B)").
QString displayedVolumeText(const QString& text);
