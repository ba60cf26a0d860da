#include "reportfixtures.h"
#include "services/reports/reporthtml.h"
#include "services/reports/reportmarkdown.h"
#include "services/reports/reportwriters.h"
#include "support/filecontents.h"
#include "support/testregistry.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

using namespace reporttest;

namespace {

using testsupport::readFile;

void writeFile(const QString& path, const QByteArray& bytes)
{
    QVERIFY(testsupport::writeFile(path, bytes));
}

// Runs a poppler tool and returns its standard output, or fails the test.
QByteArray runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
        return {};
    }
    return process.readAllStandardOutput();
}

// The share of pixels on the first page that are not white.
double inkOnFirstPage(const QString& pdfPath, const QString& pngBase)
{
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-f"),
             QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), pdfPath,
             pngBase});
    const QImage page(pngBase + QStringLiteral(".png"));
    if (page.isNull())
        return 0;
    qint64 inked = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 200)
                ++inked;
    return double(inked) / double(page.width() * page.height());
}

// pdftotext lays table cells out in columns; comparing without white space
// keeps the checks about the words, not the layout. The CJK font shares one
// glyph between some ideographs and their Kangxi radicals (高 and ⾼), which the
// PDF's text map may name by the radical: compatibility folding undoes that.
QString squeezed(const QString& text)
{
    QString out = text.normalized(QString::NormalizationForm_KC);
    out.remove(QRegularExpression(QStringLiteral("\\s+")));
    return out;
}

} // namespace

// The report files: what lands on disk, the PDFs as seen by a PDF reader, and
// every path where a file could not be written as a whole.
class ReportFilesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void markdownFilesHoldTheReport()
    {
        QTemporaryDir dir;
        ScriptedSources script = threeDriveSources();
        const QString single = dir.filePath(QStringLiteral("single.md"));
        writeFile(single, QByteArray(100000, 'x')); // a longer old report is replaced, not overwritten in part
        QString error = QStringLiteral("untouched");
        QVERIFY(writeMarkdownReport(sataHdd(), samples(), alerts(), benchmarks(), nullptr, single, script.sources(),
                                    &error));
        QCOMPARE(error, QStringLiteral("untouched"));
        QCOMPARE(readFile(single),
                 buildReportMarkdown(sataHdd(), samples(), alerts(), benchmarks(), nullptr, script.sources()).toUtf8());

        const QString batch = dir.filePath(QStringLiteral("batch.md"));
        QVERIFY(writeBatchMarkdownReport(threeDriveBatch(), batch, script.sources()));
        QCOMPARE(readFile(batch), buildBatchReportMarkdown(threeDriveBatch(), script.sources()).toUtf8());
    }

    void pdfReportsShowTheDrives()
    {
        QTemporaryDir dir;
        ScriptedSources script = threeDriveSources();
        const BadSectorScanResult scan = scanWithIssues();
        const QString single = dir.filePath(QStringLiteral("single.pdf"));
        QString error;
        QVERIFY2(writePdfReport(sataHdd(), samples(), alerts(), benchmarks(), &scan, single, script.sources(), &error),
                 qPrintable(error));
        const QString singleText = squeezed(QString::fromUtf8(runTool(QStringLiteral("pdftotext"),
                                                                      {single, QStringLiteral("-")})));
        for (const char* expected : {"KestrovaHealthReport", "ST4000DM004-2CV104", "ZFN0XK1A", "Warning(警告)",
                                     "ReallocatedSectorsCount", "CurrentPendingSectorCount", "148237104",
                                     "281474976710655", "<Disk0>\"ST4000\""})
            QVERIFY2(singleText.contains(QString::fromUtf8(expected)), expected);
        QVERIFY(!singleText.contains(QStringLiteral("&lt;"))); // escaped tags show as text, once
        QVERIFY2(inkOnFirstPage(single, dir.filePath(QStringLiteral("single"))) > 0.01, "the first page is blank");

        const QString batch = dir.filePath(QStringLiteral("batch.pdf"));
        QVERIFY2(writeBatchPdfReport(threeDriveBatch(), batch, script.sources(), &error), qPrintable(error));
        const QString batchText = squeezed(QString::fromUtf8(runTool(QStringLiteral("pdftotext"),
                                                                     {batch, QStringLiteral("-")})));
        for (const char* expected : {"TolvaneBatchHealthReport", "ST4000DM004-2CV104", "SamsungSSD980PRO1TB",
                                     "S5GXNF0R123456", "2203E5F1A9C7", "Warning(警告)", "Excellent(优秀)",
                                     "Critical(高危)", "Drive3:\\\\.\\PhysicalDrive2", "NVMePercentageUsedN/A"})
            QVERIFY2(batchText.contains(QString::fromUtf8(expected)), expected);
        QVERIFY2(inkOnFirstPage(batch, dir.filePath(QStringLiteral("batch"))) > 0.01, "the first page is blank");
    }

    void emptyBatchTouchesNoFile()
    {
        QTemporaryDir dir;
        ScriptedSources script = threeDriveSources();
        const QString path = dir.filePath(QStringLiteral("batch"));
        QString error;
        QVERIFY(!writeBatchMarkdownReport({}, path + QStringLiteral(".md"), script.sources(), &error));
        QCOMPARE(error, QStringLiteral("No drives available for batch export."));
        error.clear();
        QVERIFY(!writeBatchPdfReport({}, path + QStringLiteral(".pdf"), script.sources(), &error));
        QCOMPARE(error, QStringLiteral("No drives available for batch export."));
        QVERIFY(QDir(dir.path()).isEmpty());
        QVERIFY(!writeBatchPdfReport({}, path + QStringLiteral(".pdf"), script.sources(), nullptr));
    }

    void unwritablePathFailsWithTheFileError()
    {
        QTemporaryDir dir;
        ScriptedSources script = threeDriveSources();
        const QString path = dir.filePath(QStringLiteral("missing/report.pdf"));
        QFile reference(path);
        QVERIFY(!reference.open(QIODevice::WriteOnly));
        QString error;
        QVERIFY(!writePdfReport(sataHdd(), {}, {}, {}, nullptr, path, script.sources(), &error));
        QCOMPARE(error, reference.errorString());
        QVERIFY(script.selfTestQueries.isEmpty()); // failed before the drive was opened

        const QString markdownPath = dir.filePath(QStringLiteral("missing/report.md"));
        error.clear();
        QVERIFY(!writeMarkdownReport(sataHdd(), {}, {}, {}, nullptr, markdownPath, script.sources(), &error));
        QVERIFY(!error.isEmpty());
        error.clear();
        QVERIFY(!writeBatchPdfReport(threeDriveBatch(), path, script.sources(), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(path) && !QFile::exists(markdownPath));
    }

    // A write that runs out of room (a full disk) must fail, and must leave the
    // previous report at that path whole: before, an old non-empty file made a
    // failed batch PDF look like a success.
    void fullDiskFailsAndKeepsTheOldReport()
    {
        QTemporaryDir dir;
        ScriptedSources script = threeDriveSources();
        const QByteArray old(512, 'o');
        const QString markdown = dir.filePath(QStringLiteral("old.md"));
        const QString single = dir.filePath(QStringLiteral("old.pdf"));
        const QString batch = dir.filePath(QStringLiteral("old-batch.pdf"));
        for (const QString& path : {markdown, single, batch})
            writeFile(path, old);

        QString markdownError, singleError, batchError;
        {
            FileSizeLimit limit(1024);
            QVERIFY(!writeMarkdownReport(sataHdd(), samples(), alerts(), benchmarks(), nullptr, markdown,
                                         script.sources(), &markdownError));
            QVERIFY(!writePdfReport(sataHdd(), samples(), alerts(), benchmarks(), nullptr, single, script.sources(),
                                    &singleError));
            QVERIFY(!writeBatchPdfReport(threeDriveBatch(), batch, script.sources(), &batchError));
            QVERIFY(!writeBatchMarkdownReport(threeDriveBatch(), markdown, script.sources(), nullptr));
        }
        for (const QString& error : {markdownError, singleError, batchError})
            QVERIFY(!error.isEmpty());
        for (const QString& path : {markdown, single, batch})
            QCOMPARE(readFile(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3); // no temporary files left
    }
};

KESTROVA_TEST_CLASS(ReportFilesTest)
#include "test_reportfiles.moc"
