#include "services/reports/reportfile.h"

#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

bool writeReportFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failReport(error, file.errorString());
    // The bytes sit in the device's buffer until flushed; a full disk shows up
    // only then, and commit() alone would still put the short file in place.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        file.commit(); // discards the temporary file
        return failReport(error, reason);
    }
    if (!file.commit())
        return failReport(error, file.errorString());

    QFile written(path);
    if (!written.open(QIODevice::ReadOnly))
        return failReport(error, written.errorString());
    if (written.readAll() != bytes)
        return failReport(error, QStringLiteral("The report file on disk does not match the report that was written."));
    return true;
}

QByteArray renderHtmlToPdf(const QString& html)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QTextDocument document;
        document.setHtml(html);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(96);
        document.print(&writer);
    } // the writer finishes the PDF when it is destroyed
    return pdf;
}
