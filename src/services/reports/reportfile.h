#pragma once

#include <QByteArray>
#include <QString>

// Writes a finished report to path through a temporary file in the same folder
// that replaces the target only when every byte reached the disk, then reads the
// file back: true only when the file on disk holds exactly these bytes. On
// failure an existing file at path is left as it was and error (when given)
// receives the reason.
bool writeReportFile(const QString& path, const QByteArray& bytes, QString* error);

// Prints an HTML document into an A4 PDF at 96 dpi and returns the PDF bytes.
QByteArray renderHtmlToPdf(const QString& html);

// Hands a failure text to an optional error out-argument; returns false.
inline bool failReport(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}
