/*
 * Checks the permissions of what the program writes and its refusal to follow symbolic links. One
 * test runs the real executable in an empty home; the others call single writers through
 * runWriter, chosen by the name in the data row, while ScopedHome points the user folders into a
 * temporary home. With the umask at 0, any file or folder created without explicit private modes
 * shows up in entriesNotPrivate. The link tests plant a link at a writer's path and expect one
 * recorded refusal.
 */
#include "app/history/historydatabase.h"
#include "app/settings/appsettings.h"
#include "app/shell/explorericons.h"
#include "platform/security/dataprotection.h"
#include "platform/security/privatefiles.h"
#include "platform/system/systemports.h"
#include "services/alerts/alerttypes.h"
#include "services/backup/backupjobs.h"
#include "services/monitoring/criticalactionlatch.h"
#include "services/reports/testreport.h"
#include "support/diskbuilder.h"
#include "support/filemodes.h"
#include "support/tempsettingsstore.h"
#include "support/testregistry.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Points the user's folders into a home of the test's for its lifetime.
class ScopedHome {
public:
    // Changes the environment of the test process itself, so code called directly resolves its
    // default paths inside the given home. Create it before calling such code.
    explicit ScopedHome(const QString& home)
    {
        for (const auto& [name, value] : {std::pair{"HOME", home}, std::pair{"XDG_DATA_HOME", home + "/.local/share"},
                                          std::pair{"XDG_CONFIG_HOME", home + "/.config"}}) {
            // The old value has to be read before qputenv overwrites it. The names are string
            // literals, so the stored pointers stay valid.
            saved_.append({name, qgetenv(name)});
            qputenv(name, value.toLocal8Bit());
        }
    }
    ~ScopedHome()
    {
        for (const auto& [name, value] : saved_)
            qputenv(name, value);
    }

private:
    QList<std::pair<const char*, QByteArray>> saved_;
};

// Samples in a history database, read without creating or changing anything.
int storedSamples(const QString& file)
{
    // Stays -1 when the file, the table or the query fails, so a caller polling for a minimum
    // count simply keeps waiting.
    int count = -1;
    {
        // The inner block destroys the query and the database handle before removeDatabase(),
        // which otherwise warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("program_files_reader"));
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery q(db);
        if (QFileInfo::exists(file) && db.open() && q.exec(QStringLiteral("SELECT COUNT(*) FROM sample_logs")) && q.next())
            count = q.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("program_files_reader"));
    return count;
}

// One writer of the program's files, run in a home of its own.
bool runWriter(const QString& writer, const QString& home, QString* error)
{
    // Each branch returns true only when its writer succeeded. Branches whose writer result is not
    // used look for the file instead, and only some writers fill in error.
    if (writer == QLatin1String("key file")) {
        platform::KeyFileDataProtection protection(home + "/.config/Tolvane/kestrova-secrets.key");
        return protection.protect("mail password", error).has_value();
    }
    if (writer == QLatin1String("critical-action latch")) {
        // The default path is resolved at call time, so it follows the ScopedHome of the calling
        // test.
        CriticalActionLatch latch(CriticalActionLatch::defaultFilePath());
        latch.latch({0, QStringLiteral("S1"), QDateTime::currentDateTime(), AlertTypes::temperature,
                     AlertSeverities::critical, QStringLiteral("hot"), false});
        return QFileInfo::exists(CriticalActionLatch::defaultFilePath());
    }
    // The fixed time decides the file name: 3 March 2025, 14:15:02 gives
    // kestrova_test_report_20250303_141502.txt, the name at which the link test plants its link.
    if (writer == QLatin1String("automatic test report"))
        return autoSaveTestReport({true, QString()}, {testsupport::DiskBuilder(0).model("Disk").serial("S1")}, QString(),
                                  {QDateTime(QDate(2025, 3, 3), QTime(14, 15, 2)), QString()}, nullptr, error);
    if (writer == QLatin1String("history database"))
        return HistoryDatabase(HistoryDatabase::defaultDatabasePath()).open();
    if (writer == QLatin1String("autostart entry"))
        return platform::AutostartFolder().write(QStringLiteral("Kestrova"), QStringLiteral("kestrova --monitor-only"), error);
    if (writer == QLatin1String("backup and its archive")) {
        // Being static, the folder is made on the first call and reused; it lies outside the home,
        // so its looser modes do not count in the permission check.
        static QTemporaryDir sources; // the user's files live elsewhere, with modes of their own
        QFile source(sources.filePath(QStringLiteral("notes.txt")));
        if (!source.open(QIODevice::WriteOnly) || source.write("notes") < 0)
            return false;
        // Closing flushes the text to disk before the backup reads the file.
        source.close();
        // Qt keeps permissions as hex digits for owner, user, group and others, so 0x6644
        // corresponds to mode 0644. A backup that copied the source's modes would therefore be
        // caught.
        QFile::setPermissions(source.fileName(), QFileDevice::Permissions(0x6644));
        AppSettings settings;
        // Makes the run produce the archive as well, which the data row expects as
        // scheduled_1.zip.
        settings.archiveAfterCopy = true;
        return !runBackup({sources.path()}, QString(), QStringLiteral("scheduled_1"), settings, false, error).isEmpty();
    }
    if (writer == QLatin1String("drive-health icons")) {
        // The system ports are shared by the whole process. They are swapped for simulated ones
        // that store their registry in this home and put back before returning, so other tests
        // keep theirs.
        const platform::SystemPorts saved = platform::systemPorts();
        platform::installSystemPorts(platform::createSystemPorts(QStringLiteral("sim"), home + "/.config/Tolvane"));
        updateExplorerDriveIcons({testsupport::DiskBuilder(0).model("Disk").serial("S1").level(HealthGood)}, true,
                                 {DriveIconVolume{QStringLiteral("C:\\"), 0, true}});
        platform::installSystemPorts(saved);
        return QFileInfo::exists(explorerIconFile(HealthGood));
    }
    *error = QStringLiteral("no such writer");
    return false;
}

} // namespace

// Under umask 000 every folder the program creates is 0700 and every file 0600.
class ProgramFilesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The program itself: the autostart mode, then a background start on the
    // simulated drives until its first scan is stored, in an empty home.
    void programStartLeavesOnlyPrivateFiles()
    {
        QTemporaryDir home;
        QTemporaryDir caches; // libraries' caches (fonts) follow their own rules
        // The program is handed these two folders ready-made, so they need private modes (0x7700
        // is 0700) or the final check would list them.
        for (const char* folder : {"run", "tmp"}) // the session's, as a login makes them
            QVERIFY(QDir(home.path()).mkdir(QLatin1String(folder))
                    && QFile::setPermissions(home.filePath(QLatin1String(folder)), QFileDevice::Permissions(0x7700)));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without the XDG variables the program falls back to .config and .local/share below HOME,
        // where the checks look; without a display the background start has to manage on its own.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("TMPDIR"), home.filePath(QStringLiteral("tmp")));
        // Kept outside the home, so cache files are not part of the permission check.
        env.insert(QStringLiteral("XDG_CACHE_HOME"), caches.path());
        env.insert(QStringLiteral("KESTROVA_PLATFORM"), QStringLiteral("sim"));
        env.insert(QStringLiteral("USERNAME"), QStringLiteral("kestrova-program-files-test"));

        // Child processes inherit the umask, so it must be set before either start. With 0 nothing
        // is masked: a file created with 0666 stays 0666 and is found.
        const testsupport::ScopedUmask open(0);
        QProcess install;
        install.setProcessEnvironment(env);
        install.start(QStringLiteral(KESTROVA_EXECUTABLE), {QStringLiteral("--install-autostart")});
        QVERIFY(install.waitForFinished(20000));
        QCOMPARE(install.exitCode(), 0);

        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(KESTROVA_EXECUTABLE), {QStringLiteral("--monitor-only")});
        QVERIFY(program.waitForStarted());
        const QString history = home.filePath(QStringLiteral(".local/share/Tolvane/Tolvane/kestrova.db"));
        // Six samples are one from each simulated drive, so the first scan is complete. The state
        // test ends the wait early if the program quits.
        QTRY_VERIFY_WITH_TIMEOUT(storedSamples(history) >= 6 || program.state() != QProcess::Running, 60000);
        QCOMPARE(program.state(), QProcess::Running);
        program.terminate();
        // The files are examined only after the program has ended, so none can appear or vanish
        // during the check.
        QVERIFY(program.waitForFinished(20000));

        // Without this check a program that wrote nothing would pass, since an empty home has no
        // loose entries.
        for (const char* made : {".config/Tolvane/Tolvane.conf", ".local/share/Tolvane/Tolvane/kestrova.db",
                                 "run/kestrova-sim/autostart"})
            QVERIFY2(QFileInfo::exists(home.filePath(QLatin1String(made))), made);
        const QStringList loose = testsupport::entriesNotPrivate(home.path());
        QVERIFY2(loose.isEmpty(), qPrintable(loose.join('\n')));
    }

    // The writers that a first start does not reach.
    void writersLeaveOnlyPrivateFiles_data()
    {
        // The first column selects the branch in runWriter; the second names a path that must
        // exist afterwards, so a writer that silently did nothing fails.
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("made"); // relative to the home
        QTest::newRow("key file") << "key file" << ".config/Tolvane/kestrova-secrets.key";
        QTest::newRow("critical-action latch") << "critical-action latch" << ".local/share/Tolvane/Tolvane/critical-actions.json";
        QTest::newRow("automatic test report") << "automatic test report" << "Documents/Kestrova/Reports";
        QTest::newRow("backup and its archive") << "backup and its archive" << "KestrovaBackup/scheduled_1.zip";
        QTest::newRow("drive-health icons") << "drive-health icons" << ".config/Tolvane/registry.ini";
        QTest::newRow("history database") << "history database" << ".local/share/Tolvane/Tolvane/kestrova.db";
        QTest::newRow("autostart entry") << "autostart entry" << ".config/autostart/Kestrova.desktop";
    }
    void writersLeaveOnlyPrivateFiles()
    {
        QFETCH(QString, writer);
        QFETCH(QString, made);
        testsupport::TempStore store;
        QTemporaryDir home;
        // Declared after the home, so it is destroyed first and the environment is restored before
        // the folder is deleted.
        const ScopedHome scopedHome(home.path());
        const testsupport::ScopedUmask open(0);
        QString error;
        QVERIFY2(runWriter(writer, home.path(), &error), qPrintable(error));
        QVERIFY2(QFileInfo::exists(home.filePath(made)), qPrintable(made));
        // Checks the whole home, so parent folders made along the way must be private too.
        const QStringList loose = testsupport::entriesNotPrivate(home.path());
        QVERIFY2(loose.isEmpty(), qPrintable(loose.join('\n')));
    }

    // A symbolic link planted where a writer keeps its file: refused and told like a
    // refused folder, and nothing is read or written through it, wherever it leads.
    void writersRefuseALinkAtTheirFile_data()
    {
        // One row per file rather than per writer: the icon writer is tested at its registry file
        // and its image, the history database at its main file and at the three side files SQLite
        // may keep beside it.
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("link"); // relative to the home
        QTest::newRow("key file") << "key file" << ".config/Tolvane/kestrova-secrets.key";
        QTest::newRow("critical-action latch") << "critical-action latch" << ".local/share/Tolvane/Tolvane/critical-actions.json";
        QTest::newRow("automatic test report") << "automatic test report"
                                               << "Documents/Kestrova/Reports/kestrova_test_report_20250303_141502.txt";
        QTest::newRow("registry values") << "drive-health icons" << ".config/Tolvane/registry.ini";
        QTest::newRow("icon image") << "drive-health icons" << ".local/share/Tolvane/Tolvane/ExplorerDriveIcons/good.png";
        QTest::newRow("history database") << "history database" << ".local/share/Tolvane/Tolvane/kestrova.db";
        QTest::newRow("history journal") << "history database" << ".local/share/Tolvane/Tolvane/kestrova.db-journal";
        QTest::newRow("history write-ahead log") << "history database" << ".local/share/Tolvane/Tolvane/kestrova.db-wal";
        QTest::newRow("history shared memory") << "history database" << ".local/share/Tolvane/Tolvane/kestrova.db-shm";
        QTest::newRow("autostart entry") << "autostart entry" << ".config/autostart/Kestrova.desktop";
    }
    void writersRefuseALinkAtTheirFile()
    {
        QFETCH(QString, writer);
        QFETCH(QString, link);
        testsupport::TempStore store;
        QTemporaryDir home;
        QTemporaryDir elsewhere;
        const ScopedHome scopedHome(home.path());
        // Empties the list of refusals left by earlier code, so the count of one below belongs to
        // this writer alone.
        platform::takeRefusedFolders();
        const QString linkPath = home.filePath(link);
        // The target does not exist, so the link dangles; writing through it would create the file
        // in the otherwise empty folder.
        const QString target = elsewhere.filePath(QStringLiteral("target"));
        // The link needs its parent folder, which the writer has not created yet.
        QVERIFY(QDir().mkpath(QFileInfo(linkPath).absolutePath()));
        QVERIFY(QFile::link(target, linkPath));
        // Must come before the writer runs. It also makes the test fail if the warning never
        // appears.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Refused .*: it is a symbolic link")));

        QString error;
        runWriter(writer, home.path(), &error); // fails or carries on without the file
        // The link must still be there, neither deleted nor replaced by a regular file.
        QVERIFY(QFileInfo(linkPath).isSymLink());
        QVERIFY(QDir(elsewhere.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        const QList<platform::FolderRefusal> refused = platform::takeRefusedFolders();
        // Exactly one refusal, recorded under the path of the link itself and not under its folder
        // or target.
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.first().folder, linkPath);
        QCOMPARE(int(refused.first().problem), int(platform::FolderProblem::Link));
    }
};

KESTROVA_TEST_CLASS(ProgramFilesTest)
#include "test_programfiles.moc"
