/*
 * Checks the plain-text report built from a list of disks, and the file that saving it produces.
 * Expected reports are put together from a fixed head and a tail for each data row and compared
 * whole, so a change in wording, spacing or order shows up. A constant stamp supplies the date and
 * machine identifier, which makes both the text and the file name predictable; one test passes an
 * empty stamp instead. The saving tests work in temporary folders and look at the return value,
 * the saved path and the error text. The application version has to be set before the first
 * comparison, because the head contains it.
 */
#include "app/shell/integration.h"
#include "reportfixtures.h"
#include "services/reports/testreport.h"
#include "support/filecontents.h"
#include "support/testregistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>

using namespace reporttest;

namespace {

// The same moment appears in two forms below: 2026-03-14T09:26:53 in the report's head and
// 20260314_092653 in the file name.
const TestReportStamp kStamp{at(14, 9, 26, 53), QStringLiteral("0123456789ABCDEF")};

DiskInfo disk(int index, const QString& model, const QString& serial, int temperature, bool supported, bool enabled)
{
    return DiskBuilder(index).model(model).serial(serial).temperature(temperature).smart(supported, enabled);
}

// The fixed head of every report on this machine, down to the disk header.
QString head(int diskCount)
{
    // The markers run from %2 to %7 without a %1. QString::arg gives its arguments to the markers
    // in rising order, so %2 takes the executable's path and %7 the disk count. Passing all six in
    // one call also keeps a percent sign inside a value from being read as a marker.
    return QStringLiteral("======== Tolvane Test Report ========\n"
                          "Application: Kestrova 2.14.0-mvp\n"
                          "Date and time: 2026-03-14T09:26:53\n"
                          "Executable: %2\n"
                          "\n"
                          "--- Operating system ---\n"
                          "Product: %3 %4\n"
                          "Kernel: %5 %6\n"
                          "Machine ID: 0123456789ABCDEF\n"
                          "\n"
                          "--- Detected physical disks (%7) ---\n")
        .arg(QCoreApplication::applicationFilePath(),
             QSysInfo::prettyProductName(), QSysInfo::currentCpuArchitecture(), QSysInfo::kernelType(),
             QSysInfo::kernelVersion(), QString::number(diskCount));
}

using testsupport::readFile;

} // namespace

class TestReportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this once before the test functions; head() expects exactly this version in the
    // application line.
    void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("2.14.0-mvp")); }

    void text_data()
    {
        // The column names and types must match the QFETCH lines in text(). The tail is all that
        // follows head(), starting with the disk lines if there are any.
        QTest::addColumn<QList<DiskInfo>>("disks");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("tail");

        QTest::newRow("no disks") << QList<DiskInfo>{} << QString() << "\nEnd of report";
        // The second disk covers the edges of each field: index 3 shows that the number is the
        // disk's own and not its place in the list, leading blanks in a model are kept, a blank
        // serial becomes "-", and 0 degrees is a real reading.
        QTest::newRow("two disks")
            << QList<DiskInfo>{disk(0, QStringLiteral("ST4000DM004"), QStringLiteral("ZFN0XK1A"), 38, true, true),
                               disk(3, QStringLiteral("  Leading blanks"), QStringLiteral(" "), 0, true, false)}
            << QString()
            << "[#0] ST4000DM004  SN:ZFN0XK1A  Temp:38 C  SMART:yes/on\n"
               "[#3]   Leading blanks  SN:-  Temp:0 C  SMART:yes/off\n\nEnd of report";
        {
            // A disk with a device file goes by its device name.
            DiskInfo named = disk(4, QStringLiteral("WDC WD40"), QStringLiteral("WD-1"), 35, true, true);
            named.deviceNode = QStringLiteral("/dev/sdc");
            QTest::newRow("device name") << QList<DiskInfo>{named} << QString()
                                         << "[sdc] WDC WD40  SN:WD-1  Temp:35 C  SMART:yes/on\n\nEnd of report";
        }
        // A temperature of -1 means no reading and gives N/A, unlike the 0 above; a model of
        // blanks alone becomes "(unknown)".
        QTest::newRow("blank model, no temperature")
            << QList<DiskInfo>{disk(1, QStringLiteral("   "), QStringLiteral("SN1"), -1, false, false)} << QString()
            << "[#1] (unknown)  SN:SN1  Temp:N/A  SMART:no/off\n\nEnd of report";
        // Model and serial must come through literally. If they were filled in by successive arg()
        // calls, the "%2" or "%1" inside them could be replaced by a later value.
        QTest::newRow("placeholder text in a model")
            << QList<DiskInfo>{disk(2, QStringLiteral("Disk %3 %2"), QStringLiteral("%1"), 40, true, true)}
            << QString() << "[#2] Disk %3 %2  SN:%1  Temp:40 C  SMART:yes/on\n\nEnd of report";
        // Extra text of white space alone adds no section, so the tail equals that of the row
        // without disks.
        QTest::newRow("blank extra text") << QList<DiskInfo>{} << "  \n \t" << "\nEnd of report";
        QTest::newRow("extra text trimmed")
            << QList<DiskInfo>{} << "\n\n  Trigger: scheduled SMART short self-test (2026-03-14 03:00)\n\n"
            << "\nTrigger: scheduled SMART short self-test (2026-03-14 03:00)\n\nEnd of report";
    }

    void text()
    {
        QFETCH(QList<DiskInfo>, disks);
        QFETCH(QString, extra);
        QFETCH(QString, tail);
        QCOMPARE(buildTestReport(disks, extra, kStamp), head(disks.size()) + tail);
    }

    void autoSaveWritesANewFile()
    {
        QTemporaryDir dir;
        // None of the three nested folders exists yet, so the save has to create the whole chain.
        const QString folder = dir.filePath(QStringLiteral("a/b/reports"));
        const QList<DiskInfo> disks{disk(0, QStringLiteral("Model"), QStringLiteral("SN"), 30, true, true)};
        QString savedPath, error;
        // The blanks around the folder are not part of the path: the file is expected under the
        // trimmed name.
        QVERIFY(autoSaveTestReport({true, QStringLiteral("  ") + folder + QStringLiteral(" "), }, disks,
                                   QStringLiteral("Trigger"), kStamp, &savedPath, &error));
        QCOMPARE(savedPath, QDir(folder).absoluteFilePath(QStringLiteral("kestrova_test_report_20260314_092653.txt")));
        QVERIFY(error.isEmpty());
        QCOMPARE(readFile(savedPath), buildTestReport(disks, QStringLiteral("Trigger"), kStamp).toUtf8());
    }

    void autoSaveOffWritesNothing()
    {
        QTemporaryDir dir;
        QString savedPath, error;
        // Saving that is switched off counts as success, so the caller gets true with both output
        // strings still empty.
        QVERIFY(autoSaveTestReport({false, dir.path()}, {}, {}, kStamp, &savedPath, &error));
        QVERIFY(savedPath.isEmpty() && error.isEmpty());
        QVERIFY(QDir(dir.path()).isEmpty());
        QVERIFY(autoSaveTestReport({false, dir.path()}, {}, {}, kStamp, nullptr, nullptr));
    }

    void autoSaveDefaultsToTheDocumentsFolder()
    {
        QTemporaryDir home;
        const QByteArray savedHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        QString savedPath;
        const bool saved = autoSaveTestReport({true, QString()}, {}, {}, kStamp, &savedPath, nullptr);
        // HOME is put back before the checks, because a failing QVERIFY leaves the function at
        // once and later tests would then run with a temporary home that has been removed.
        qputenv("HOME", savedHome);
        QVERIFY(saved);
        QCOMPARE(savedPath, home.path() + QStringLiteral("/Documents/Kestrova/Reports/kestrova_test_report_20260314_092653.txt"));
        QVERIFY(QFile::exists(savedPath));
    }

    // An empty stamp takes the time of the save and this machine's identifier, so
    // each save gets a file of its own instead of one "..._.txt" overwritten each time.
    void emptyStampTakesNowAndTheMachineId()
    {
        QTemporaryDir dir;
        QString savedPath;
        // One second of slack on either side, since the file name holds whole seconds only: a save
        // at 10:00:05.7 is named 10:00:05, which lies before the moment it was made.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        QVERIFY(autoSaveTestReport({true, dir.path()}, {}, {}, TestReportStamp{}, &savedPath, nullptr));
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);

        const QString name = QFileInfo(savedPath).fileName();
        const QRegularExpressionMatch stamp =
            QRegularExpression(QStringLiteral("^kestrova_test_report_(\\d{8}_\\d{6})\\.txt$")).match(name);
        QVERIFY2(stamp.hasMatch(), qPrintable(name));
        const QDateTime savedAt = QDateTime::fromString(stamp.captured(1), QStringLiteral("yyyyMMdd_HHmmss"));
        // The lower bound is cut to its full second as well, to compare like with like.
        QVERIFY2(savedAt >= before.addMSecs(-before.time().msec()) && savedAt <= after, qPrintable(name));

        const QString text = QString::fromUtf8(readFile(savedPath));
        const QRegularExpressionMatch id =
            QRegularExpression(QStringLiteral("\nMachine ID: ([0-9A-F]{16})\n")).match(text);
        QVERIFY2(id.hasMatch(), qPrintable(text));
        QCOMPARE(id.captured(1), machineId());
        // The date line must show the same second as the file name, which would not be certain if
        // the clock were read once for each.
        QVERIFY(text.contains(QStringLiteral("\nDate and time: ") + savedAt.toString(Qt::ISODate) + '\n'));

        // Building a report without saving it fills in an empty stamp too. Only the form of the
        // date is checked here, as no file name tells which second was taken.
        const QString built = buildTestReport({}, {}, TestReportStamp{});
        QVERIFY(built.contains(QStringLiteral("\nMachine ID: ") + machineId() + '\n'));
        QVERIFY(QRegularExpression(QStringLiteral("\nDate and time: \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n"))
                    .match(built)
                    .hasMatch());
    }

    void autoSaveFailures()
    {
        QTemporaryDir dir;
        // A plain file used as a parent folder makes creating "reports" below it fail.
        const QString blocker = dir.filePath(QStringLiteral("plain-file"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The preset text shows that a failed save leaves the caller's path untouched.
        QString savedPath = QStringLiteral("unchanged"), error;
        QVERIFY(!autoSaveTestReport({true, blocker + QStringLiteral("/reports")}, {}, {}, kStamp, &savedPath, &error));
        QCOMPARE(error, QStringLiteral("Unable to create report folder."));
        QCOMPARE(savedPath, QStringLiteral("unchanged"));

        // A folder standing where the report file should go cannot be opened as a file.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("kestrova_test_report_20260314_092653.txt")));
        QVERIFY(!autoSaveTestReport({true, dir.path()}, {}, {}, kStamp, nullptr, &error));
        QCOMPARE(error, QStringLiteral("Unable to write report file."));

        // A separate folder is needed: in the temporary folder itself the report's name is now
        // taken by a folder, so the save would fail on opening and never reach the write.
        const QString full = dir.filePath(QStringLiteral("full"));
        {
            // The report's first two lines alone take 71 bytes, so a limit of 64 stops the write
            // partway. The inner block ends the limit's life before the error is compared.
            FileSizeLimit limit(64);
            QVERIFY(!autoSaveTestReport({true, full}, {}, {}, kStamp, nullptr, &error));
        }
        QCOMPARE(error, QStringLiteral("Incomplete write."));
    }
};

// Q_OBJECT in a source file needs the generated moc code included after the class, hence the
// include that follows.
KESTROVA_TEST_CLASS(TestReportTest)
#include "test_testreport.moc"
