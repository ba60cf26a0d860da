/*
 * Tests when a scheduled backup is due and what a backup run leaves on disk, including runs that
 * are killed, find their name taken or get sources they can't copy. QtTest calls init() before and
 * cleanup() after each test function and each data row, so each gets its own store, temporary
 * folder and HOME. The copy tests write source files below that folder, start a run and compare
 * the returned folder, the tree on disk and the exact error text. An empty returned folder stands
 * for a run that produced no backup. Working names starting with ".kestrova-partial-" tell
 * unfinished work from finished backups, and the last tests rest on that.
 */
#include "backupfixture.h"
#include "services/backup/backupfolders.h"
#include "services/backup/backupjobs.h"
#include "support/diskbuilder.h"
#include "support/tempsettingsstore.h"
#include "support/testregistry.h"

#include "app/history/historydatabase.h"
#include "app/prefs/diskprefs.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

using namespace backupfixture;

namespace {

// Ignores a signal for its lifetime.
class SignalIgnored {
public:
    // std::signal() returns the handler it replaces, so this one call both sets SIG_IGN and yields
    // the value the destructor puts back.
    explicit SignalIgnored(int signal) : signal_(signal), saved_(std::signal(signal, SIG_IGN)) {}
    ~SignalIgnored() { std::signal(signal_, saved_); }
    // With a copy, the first of the two objects to go would restore the old handler while the
    // other still relied on the signal being ignored.
    SignalIgnored(const SignalIgnored&) = delete;
    SignalIgnored& operator=(const SignalIgnored&) = delete;

private:
    int signal_;
    void (*saved_)(int);
};

} // namespace

// Lets addColumn() and QFETCH carry AppSettings in a QVariant. The macro has to stand at namespace
// scope, before the class that uses the type this way.
Q_DECLARE_METATYPE(AppSettings)

class BackupCopyTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TempStore> store_;
    std::unique_ptr<QTemporaryDir> dir_;
    // HOME as it was before init() changed it. The variable belongs to the whole process, so code
    // running after this class would otherwise see a deleted folder.
    QByteArray savedHome_;

    // Usable only between init() and cleanup(), while dir_ holds a folder.
    QString path(const QString& relative) const { return dir_->filePath(relative); }

    // Settings with the schedule switched on and one path, so that only the arguments decide.
    // dayOfWeek is -1 for any day, otherwise 0 for Monday to 6 for Sunday; a null last means that
    // no run has happened yet. The path is never read, since these settings only go to
    // isScheduledBackupDue().
    static AppSettings scheduled(int hour, int dayOfWeek, int intervalHours, const QDateTime& last)
    {
        AppSettings s;
        s.scheduledBackupEnabled = true;
        s.scheduledBackupPaths = {"/data"};
        s.scheduledBackupHour = hour;
        s.scheduledBackupDayOfWeek = dayOfWeek;
        s.scheduledBackupMinIntervalHours = intervalHours;
        s.lastScheduledBackupAt = last;
        return s;
    }

private Q_SLOTS:
    void init()
    {
        // path() needs dir_, so the folder has to exist before HOME is set from it.
        store_ = std::make_unique<testsupport::TempStore>();
        dir_ = std::make_unique<QTemporaryDir>();
        // The default destinations lie under the home folder: make it a temporary one.
        savedHome_ = qgetenv("HOME");
        qputenv("HOME", path("home").toUtf8());
        QDir().mkpath(path("home"));
    }

    void cleanup()
    {
        // HOME goes back first, so it never names a folder that dir_.reset() has already removed.
        qputenv("HOME", savedHome_);
        dir_.reset();
        store_.reset();
    }

    void decidesWhenAScheduledRunIsDue_data()
    {
        QTest::addColumn<AppSettings>("settings");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("due");
        // 3 March 2025 is a Monday, which the day-of-week rows depend on.
        const QDate monday(2025, 3, 3);
        const auto at = [](QDate d, int h, int m, int s = 0) { return QDateTime(d, QTime(h, m, s)); };
        const QDateTime never;
        QTest::newRow("no run yet") << scheduled(3, -1, 24, never) << at(monday, 3, 0) << true;
        QTest::newRow("other hour") << scheduled(3, -1, 24, never) << at(monday, 4, 0) << false;
        QTest::newRow("sunday only, on monday") << scheduled(3, 6, 24, never) << at(monday, 3, 5) << false;
        // Six days on is Sunday, 9 March. Day 6 matching here shows that the setting counts from
        // 0, unlike QDate::dayOfWeek(), which gives 7 for a Sunday.
        QTest::newRow("sunday only, on sunday") << scheduled(3, 6, 24, never) << at(monday.addDays(6), 3, 5) << true;
        QTest::newRow("monday only, on monday") << scheduled(3, 0, 24, never) << at(monday, 3, 5) << true;
        QTest::newRow("monday only, on tuesday") << scheduled(3, 0, 24, never) << at(monday.addDays(1), 3, 5) << false;
        // The hour still matches, but only 30 minutes have passed; without the interval a check
        // made several times an hour would start several runs.
        QTest::newRow("same hour as last run") << scheduled(3, -1, 24, at(monday, 3, 10)) << at(monday, 3, 40) << false;
        // 24 h 30 min lie between the runs: enough for an interval of 24 h, too little for the 25
        // h of the next row.
        QTest::newRow("next day, 24 h") << scheduled(3, -1, 24, at(monday, 3, 10)) << at(monday.addDays(1), 3, 40) << true;
        QTest::newRow("next day, 25 h") << scheduled(3, -1, 25, at(monday, 3, 10)) << at(monday.addDays(1), 3, 40) << false;
        // From 03:10:03 to 03:09:58 the next day is 86400 - 5 = 86395 s. This still counts as 24
        // h, while one second less does not, so the rule allows five seconds of slack and a daily
        // run does not slip when a check comes slightly early.
        QTest::newRow("86395 s") << scheduled(3, -1, 24, at(monday, 3, 10, 3)) << at(monday.addDays(1), 3, 9, 58) << true;
        QTest::newRow("86394 s") << scheduled(3, -1, 24, at(monday, 3, 10, 3)) << at(monday.addDays(1), 3, 9, 57) << false;
        // Only 23 h 1 min have passed, which is enough once the interval is 0.
        QTest::newRow("interval 0, next day") << scheduled(3, -1, 0, at(monday, 3, 59)) << at(monday.addDays(1), 3, 0) << true;
        // Even with interval 0, a run 58 minutes earlier in the same scheduled hour blocks another
        // one.
        QTest::newRow("interval 0, same hour") << scheduled(3, -1, 0, at(monday, 3, 1)) << at(monday, 3, 59) << false;
        // Hour, day and interval would all allow this run, so the switch alone makes it not due.
        AppSettings off = scheduled(3, -1, 24, never);
        off.scheduledBackupEnabled = false;
        QTest::newRow("disabled") << off << at(monday, 3, 0) << false;
        AppSettings noPaths = scheduled(3, -1, 24, never);
        noPaths.scheduledBackupPaths.clear();
        QTest::newRow("no paths") << noPaths << at(monday, 3, 0) << false;
    }

    void decidesWhenAScheduledRunIsDue()
    {
        QFETCH(AppSettings, settings);
        QFETCH(QDateTime, now);
        // The empty disk list does not stop the rows that expect true: disks matter only with the
        // setting used in the next test.
        QTEST(isScheduledBackupDue(settings, {}, now), "due");
    }

    void waitsForAShownProblemDiskWhenAsked()
    {
        // Hour, day and interval already allow a run at 03:00, leaving the disks to decide.
        AppSettings s = scheduled(3, -1, 24, QDateTime());
        s.scheduledBackupOnlyOnProblemDisks = true;
        const QDateTime now(QDate(2025, 3, 3), QTime(3, 0));
        DiskInfo hiddenCritical = testsupport::DiskBuilder().serial("HID-1").build();
        hiddenCritical.healthLevel = HealthCritical;
        DiskPrefs hidden;
        hidden.showInMainWindow = false;
        // The preference is looked up by the disk's key, so it has to be stored under the same key
        // before the first call that passes this disk.
        saveDiskPrefs(HistoryDatabase::diskKey(hiddenCritical), hidden);
        DiskInfo shownFailing = testsupport::DiskBuilder().serial("SHOWN-2").build();
        // Only the failure prediction is set here, no critical health level, so the last check
        // shows that a prediction alone makes a problem disk.
        shownFailing.predictFailure = true;
        DiskInfo healthy = testsupport::DiskBuilder().serial("OK-3").build();

        // With no disk at all there is no problem disk either, so the run waits.
        QVERIFY(!isScheduledBackupDue(s, {}, now));
        QVERIFY(!isScheduledBackupDue(s, {hiddenCritical, healthy}, now));
        // The hidden disk is passed over rather than blocking the run; the shown one is enough.
        QVERIFY(isScheduledBackupDue(s, {hiddenCritical, shownFailing}, now));
    }

    void reportsRunsThatCopyNothing_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("error");
        QTest::newRow("no paths") << QStringList{} << "No backup paths configured.";
        // Blank and missing paths get no line of their own. The list is not empty, though, so the
        // message differs from the one for no configured paths.
        QTest::newRow("missing and blank") << QStringList{" ", "/no/such/source", ""} << "No paths copied.";
    }

    void reportsRunsThatCopyNothing()
    {
        QFETCH(QStringList, paths);
        QString error;
        QVERIFY(runBackup(paths, path("dest"), "scheduled_x", AppSettings(), false, &error).isEmpty());
        QTEST(error, "error");
    }

    void copiesFoldersAndFilesSkippingHiddenAndReportingUnreadable()
    {
        QVERIFY(writeFile(path("src/Docs/a.txt"), "alpha"));
        QVERIFY(writeFile(path("src/Docs/sub/b.txt"), "beta"));
        QVERIFY(writeFile(path("src/Docs/.secret"), "hidden"));
        QVERIFY(writeFile(path("src/notes.md"), "notes"));
        // A write-only kernel setting: a regular file nobody may open for reading, root included.
        QVERIFY(QFile::link("/proc/sys/vm/drop_caches", path("src/Docs/locked.bin")));

        QString error;
        // The second path has spaces around it and must be trimmed to be found; the third does not
        // exist.
        const QString folder = runBackup({path("src/Docs"), " " + path("src/notes.md") + " ", path("src/gone")},
                                         path("dest"), "scheduled_20250303_030000", AppSettings(), false, &error);
        QCOMPARE(folder, path("dest/scheduled_20250303_030000"));
        // The unreadable file costs only itself: the rest of its folder and the later source are
        // still copied, and the run still returns its folder.
        QCOMPARE(treeOf(folder), (QStringList{"Docs/", "Docs/a.txt", "Docs/sub/", "Docs/sub/b.txt", "notes.md"}));
        QCOMPARE(readFile(folder + "/Docs/sub/b.txt"), QByteArray("beta"));
        // One unreadable file gives two lines, the second naming only the source. Comparing the
        // whole list also proves that neither the hidden file nor the missing path is reported.
        QCOMPARE(error.split('\n'),
                 (QStringList{"Copy failed: " + path("src/Docs/locked.bin") + " -> " + folder + "/Docs/locked.bin",
                              "Failed: " + path("src/Docs/locked.bin")}));
    }

    void refusesSpecialFilesAsSources()
    {
        // Opening a FIFO for reading normally blocks until a writer comes, so a run that treated
        // it as a plain file would hang here.
        QCOMPARE(QProcess::execute("mkfifo", {path("pipe")}), 0);
        QString error;
        QVERIFY(runBackup({path("pipe")}, path("dest"), "scheduled_p", AppSettings(), false, &error).isEmpty());
        // The error names the target the pipe would have had, and no general "No paths copied."
        // follows it.
        QCOMPARE(error, "Copy failed: " + path("pipe") + " -> " + path("dest/scheduled_p/pipe"));
    }

    void neverCopiesTheBackupIntoItself()
    {
        // The home folder as source with the default destination below it, plus a link cycle.
        const QString home = path("home");
        QVERIFY(writeFile(home + "/Music/song.ogg", "la"));
        // Followed, this link would give Music/again/again and so on without end; the next one
        // leads back to the whole source, backup included.
        QVERIFY(QFile::link(home + "/Music", home + "/Music/again"));
        QVERIFY(QFile::link(home, home + "/Music/home-link"));
        QString error;
        // An empty destination selects the default one below HOME, which here lies inside the
        // source being copied.
        const QString folder = runBackup({home}, QString(), "scheduled_1", AppSettings(), false, &error);
        QCOMPARE(folder, home + "/KestrovaBackup/scheduled_1");
        // Leaving out the destination and the links while walking a source is normal and adds no
        // error text, unlike the destination given as a source below.
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(treeOf(folder), (QStringList{"home/", "home/Music/", "home/Music/song.ogg"}));

        // The destination itself given as a source is skipped and said so.
        QVERIFY(runBackup({home + "/KestrovaBackup"}, QString(), "scheduled_2", AppSettings(), false, &error).isEmpty());
        QCOMPARE(error, "Skipped (backup destination): " + home + "/KestrovaBackup");
    }

    void keepsSourcesOfOneNameApart()
    {
        QVERIFY(writeFile(path("a/Docs/one.txt"), "1"));
        QVERIFY(writeFile(path("b/Docs/two.txt"), "2"));
        QVERIFY(writeFile(path("a/report.txt"), "first"));
        QVERIFY(writeFile(path("b/report.txt"), "second"));
        // The order of the sources decides the names: the first of a pair keeps its own, the later
        // one gets " (2)".
        const QString folder = runBackup({path("a/Docs"), path("b/Docs"), path("a/report.txt"), path("b/report.txt")},
                                         path("dest"), "scheduled_n", AppSettings(), false);
        // The number goes before the extension, so report.txt becomes "report (2).txt" and keeps
        // its type. "Docs (2)/" sorts ahead of "Docs/" because a space comes before a slash.
        QCOMPARE(treeOf(folder), (QStringList{"Docs (2)/", "Docs (2)/two.txt", "Docs/", "Docs/one.txt",
                                              "report (2).txt", "report.txt"}));
        QCOMPARE(readFile(folder + "/report (2).txt"), QByteArray("second"));
    }

    void landsInTheDefaultFoldersAndRemembersScheduledRuns()
    {
        QVERIFY(writeFile(path("src/f.txt"), "x"));
        AppSettings s;
        s.panicBackupEnabled = true;
        s.panicBackupPaths = {path("src/f.txt")};
        s.scheduledBackupPaths = {path("src/f.txt")};
        // A folder is named after the kind of run and its local start time, to the second.
        const auto stampedNow = [](const QString& folder, const QString& prefix, const QDateTime& from) {
            const QString name = QFileInfo(folder).fileName();
            const QDateTime stamp = QDateTime::fromString(name.mid(prefix.size()), QStringLiteral("yyyyMMdd_HHmmss"));
            return name.startsWith(prefix) && stamp >= from && stamp <= QDateTime::currentDateTime();
        };
        QString error;
        // The name holds whole seconds only. A run at 12:00:00.700 is stamped 12:00:00, which
        // would lie before a start time taken at 12:00:00.600; one second less keeps the
        // comparison true.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const QString panic = runPanicBackup(s, &error);
        QCOMPARE(QFileInfo(panic).absolutePath(), path("home/KestrovaPanicBackup"));
        QVERIFY2(stampedNow(panic, "panic_", before), qPrintable(panic));
        QVERIFY(QFile::exists(panic + "/f.txt"));

        const QString scheduledFolder = runScheduledBackup(s, &error);
        QCOMPARE(QFileInfo(scheduledFolder).absolutePath(), path("home/KestrovaBackup"));
        QVERIFY2(stampedNow(scheduledFolder, "scheduled_", before), qPrintable(scheduledFolder));
        // runScheduledBackup() writes the time into the settings object it was given, and the next
        // line checks that the stored settings have it too. Comparing seconds leaves out any
        // milliseconds lost in storing.
        QVERIFY(s.lastScheduledBackupAt >= before);
        QCOMPARE(AppSettings::load().lastScheduledBackupAt.toSecsSinceEpoch(), s.lastScheduledBackupAt.toSecsSinceEpoch());

        // The paths stay set, so the refusal comes from the switch.
        s.panicBackupEnabled = false;
        QVERIFY(runPanicBackup(s, &error).isEmpty());
        QCOMPARE(error, QStringLiteral("Panic backup is disabled or has no paths."));
    }

    // A panic backup killed in the middle of its copy leaves nothing under a backup's
    // name; the next start names what it copied as unfinished, and the next run is whole.
    // While the backup runs, a start of another process leaves it alone.
    void killedBackupIsNotTakenForAFinishedOne()
    {
        QVERIFY(writeFile(path("src/first.txt"), "first"));
        QVERIFY(writeFile(path("src/second.txt"), "second"));
        AppSettings s;
        s.panicBackupEnabled = true;
        s.panicBackupDestination = path("dest");
        s.panicBackupPaths = {path("src/first.txt"), path("src/second.txt")};
        // Hidden entries have to be listed, since the working name starts with a dot.
        const auto destEntries = [&] {
            return QDir(path("dest")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        };
        // A lease on the second source holds the backup's opening of it: the run is surely
        // half-way when it is killed. Taking it, this process is told by SIGIO.
        const SignalIgnored leaseBreaks(SIGIO);
        // Close-on-exec matters here: a lease belongs to the open file, so a copy of the
        // descriptor in the started process would keep it alive after the close below.
        const int leased = ::open(QFile::encodeName(path("src/second.txt")).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(leased >= 0);
        if (::fcntl(leased, F_SETLEASE, F_WRLCK) != 0) {
            ::close(leased);
            QSKIP("file leases are not available in the temporary folder");
        }
        QProcess run;
        // The sources go in this order so that first.txt is already copied when the run blocks on
        // second.txt.
        run.start(QStringLiteral(KESTROVA_BACKUP_PEER), {path("dest"), path("src/first.txt"), path("src/second.txt")});
        QVERIFY(run.waitForStarted());
        // The lease is being broken: the run has copied the first file and waits to open the second.
        QTRY_VERIFY_WITH_TIMEOUT(::fcntl(leased, F_GETLEASE) == F_RDLCK || run.state() != QProcess::Running, 60000);
        QCOMPARE(run.state(), QProcess::Running);
        // The settings name the same destination, so the working folder is found but belongs to a
        // live run and is not counted.
        QCOMPARE(markUnfinishedBackups(s), 0);
        const QStringList running = destEntries();
        QCOMPARE(running.size(), 1);
        QVERIFY2(running.first().startsWith(QStringLiteral(".kestrova-partial-panic_")), qPrintable(running.first()));
        // kill() sends SIGKILL, which gives the run no chance to tidy up. It has to come before
        // the lease is released, or the run could open the second file and finish.
        run.kill();
        QVERIFY(run.waitForFinished());
        ::fcntl(leased, F_SETLEASE, F_UNLCK);
        ::close(leased);
        QCOMPARE(destEntries(), running);

        // QtTest wants the expected message announced before the call that logs it, and fails the
        // test if it never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Backup .*/panic_\\d{8}_\\d{6} was interrupted")));
        QCOMPARE(markUnfinishedBackups(s), 1);
        const QStringList left = destEntries();
        QCOMPARE(left.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^panic_\\d{8}_\\d{6}\\.unfinished$")).match(left.first()).hasMatch(),
                 qPrintable(left.first()));
        // Only the file copied before the kill is there, directly under the renamed folder.
        QCOMPARE(treeOf(path("dest/") + left.first()), QStringList{"first.txt"});

        QString error;
        const QString finished = runPanicBackup(s, &error);
        QVERIFY2(!finished.isEmpty(), qPrintable(error));
        QCOMPARE(treeOf(finished), (QStringList{"first.txt", "second.txt"}));
    }

    // What an earlier run left under its working names: a copy becomes "<name>.unfinished"
    // at the next run into that folder, a partial archive goes, finished backups stay.
    void leftoversOfUnfinishedRunsAreNamedSoAtTheNextRun()
    {
        // The copy lies one level down, in a folder with the backup's own name. That inner folder
        // becomes scheduled_1.unfinished, so Docs/ ends up directly below it.
        QVERIFY(writeFile(path("dest/.kestrova-partial-scheduled_1/scheduled_1/Docs/a.txt"), "half"));
        QVERIFY(writeFile(path("dest/.kestrova-partial-scheduled_0.zip/scheduled_0.zip"), "PK-partial"));
        // A finished backup whose archive was cut short: the partial archive goes, the folder
        // keeps its name.
        QVERIFY(writeFile(path("dest/scheduled_0/done.txt"), "done"));
        QVERIFY(writeFile(path("src/f.txt"), "x"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Backup .*/dest/scheduled_1 was interrupted")));
        const QString folder = runBackup({path("src/f.txt")}, path("dest"), "scheduled_2", AppSettings(), false);
        QCOMPARE(folder, path("dest/scheduled_2"));
        QCOMPARE(treeOf(path("dest")), (QStringList{"scheduled_0/", "scheduled_0/done.txt", "scheduled_1.unfinished/",
                                                    "scheduled_1.unfinished/Docs/", "scheduled_1.unfinished/Docs/a.txt",
                                                    "scheduled_2/", "scheduled_2/f.txt"}));
    }

    // Something already at the backup's name, a link included, is never written into or
    // through: the backup takes the next free name. A link at the archive's name is
    // replaced by the archive, not followed.
    void neverWritesThroughWhatHoldsItsName()
    {
        QVERIFY(QDir().mkpath(path("elsewhere/folder")) && QDir().mkpath(path("dest")));
        QVERIFY(writeFile(path("elsewhere/old.zip"), "old"));
        // Qt uses one hex digit each for owner, user, group and others, so 0x6644 is rw-r--r--.
        // Setting it here makes the last check independent of the umask.
        QVERIFY(QFile::setPermissions(path("elsewhere/old.zip"), QFileDevice::Permissions(0x6644)));
        QVERIFY(QFile::link(path("elsewhere/folder"), path("dest/scheduled_l")));
        // The plain name is taken by the link above, so the run will move on to "scheduled_l (2)",
        // and this link waits exactly where that folder's archive goes.
        QVERIFY(QFile::link(path("elsewhere/old.zip"), path("dest/scheduled_l (2).zip")));
        QVERIFY(writeFile(path("src/f.txt"), "x"));
        AppSettings s;
        s.archiveAfterCopy = true;
        QString error;
        const QString folder = runBackup({path("src/f.txt")}, path("dest"), "scheduled_l", s, false, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(folder, path("dest/scheduled_l (2)"));
        QCOMPARE(treeOf(folder), QStringList{"f.txt"});
        QVERIFY(QFileInfo(path("dest/scheduled_l")).isSymLink());
        // isSymLink() is asked first because isCompleteZipArchive() alone could not tell a new
        // file from an archive written through the link.
        QVERIFY(!QFileInfo(folder + ".zip").isSymLink() && isCompleteZipArchive(folder + ".zip"));
        QCOMPARE(treeOf(path("elsewhere")), (QStringList{"folder/", "old.zip"}));
        QCOMPARE(readFile(path("elsewhere/old.zip")), QByteArray("old"));
        QCOMPARE(QFile::permissions(path("elsewhere/old.zip")), QFileDevice::Permissions(0x6644));
    }
};

// The moc output is included after the class because the code it holds needs the full class
// definition.
KESTROVA_TEST_CLASS(BackupCopyTest)
#include "test_backupcopy.moc"
