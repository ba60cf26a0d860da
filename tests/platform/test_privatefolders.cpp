#include "platform/security/privatefiles.h"
#include "platform/system/systemports.h"
#include "support/filecontents.h"
#include "support/filemodes.h"
#include "support/testregistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

// Sets an environment variable for its lifetime (unset when empty).
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value) : name_(name), saved_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name))
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value.toLocal8Bit());
    }
    ~ScopedEnv()
    {
        if (had_)
            qputenv(name_, saved_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    QByteArray saved_;
    bool had_;
};

int problemOf(FolderProblem problem) { return int(problem); }

} // namespace

// Folders of the program: created private whatever the umask, up to the first one
// that existed; an existing one of another user, or one others may change, refused.
class PrivateFoldersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { takeRefusedFolders(); }

    void ruleForAnExistingProgramFolder_data()
    {
        QTest::addColumn<bool>("isFolder");
        QTest::addColumn<uint>("owner");
        QTest::addColumn<uint>("mode");
        QTest::addColumn<bool>("isLink");
        QTest::addColumn<int>("problem");
        const uint me = 1000;
        QTest::newRow("ours, private") << true << me << 0700u << false << int(FolderProblem::None);
        QTest::newRow("ours, readable by others") << true << me << 0755u << false << int(FolderProblem::None);
        QTest::newRow("ours, group may write") << true << me << 0770u << false << int(FolderProblem::OpenToOthers);
        QTest::newRow("ours, others may write") << true << me << 0777u << false << int(FolderProblem::OpenToOthers);
        QTest::newRow("ours, shared (sticky)") << true << me << 01777u << false << int(FolderProblem::OpenToOthers);
        QTest::newRow("ours, sticky but closed") << true << me << 01700u << false << int(FolderProblem::OpenToOthers);
        QTest::newRow("another user's, private") << true << 1001u << 0700u << false << int(FolderProblem::OtherOwner);
        QTest::newRow("another user's, open") << true << 1001u << 0777u << false << int(FolderProblem::OtherOwner);
        QTest::newRow("root's") << true << 0u << 0755u << false << int(FolderProblem::OtherOwner);
        QTest::newRow("a file in the way") << false << me << 0600u << false << int(FolderProblem::CannotCreate);
        QTest::newRow("a link of ours") << false << me << 0777u << true << int(FolderProblem::Link);
        QTest::newRow("a link of another user's") << false << 1001u << 0777u << true << int(FolderProblem::Link);
    }
    void ruleForAnExistingProgramFolder()
    {
        QFETCH(bool, isFolder);
        QFETCH(uint, owner);
        QFETCH(uint, mode);
        QFETCH(bool, isLink);
        QFETCH(int, problem);
        QCOMPARE(problemOf(programFolderProblem(FolderFacts{isFolder, owner, mode, isLink}, 1000)), problem);
    }

    void everyCreatedFolderIsPrivateUpToTheFirstThatExisted()
    {
        QTemporaryDir dir;
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7755)));
        const testsupport::ScopedUmask open(0);
        const QString folder = dir.filePath("share/Tolvane/Tolvane");
        QVERIFY(ensurePrivateFolder(folder));
        for (const char* created : {"share", "share/Tolvane", "share/Tolvane/Tolvane"})
            QCOMPARE(testsupport::fileMode(dir.filePath(created)), 0700);
        QCOMPARE(testsupport::fileMode(dir.path()), 0755); // not the program's: left as it was
        // A folder the user chose is left as it is; what is created below it is private.
        QVERIFY(QDir().mkdir(dir.filePath("chosen")));
        QVERIFY(QFile::setPermissions(dir.filePath("chosen"), QFileDevice::Permissions(0x7777)));
        QVERIFY(createPrivateFolders(dir.filePath("chosen/backup_1/Docs")));
        QCOMPARE(testsupport::fileMode(dir.filePath("chosen")), 0777);
        QCOMPARE(testsupport::fileMode(dir.filePath("chosen/backup_1")), 0700);
        QCOMPARE(testsupport::fileMode(dir.filePath("chosen/backup_1/Docs")), 0700);
    }

    // An older start left the organisation's folder open (0777) around a private
    // application folder: it is made private before anything is written below it.
    void openProgramFoldersOfOursAreTightened()
    {
        QTemporaryDir dir;
        const testsupport::ScopedUmask open(0);
        QVERIFY(QDir().mkpath(dir.filePath("Tolvane/Tolvane")));
        QVERIFY(QFile::setPermissions(dir.filePath("Tolvane"), QFileDevice::Permissions(0x7777)));
        QVERIFY(QFile::setPermissions(dir.filePath("Tolvane/Tolvane"), QFileDevice::Permissions(0x7700)));
        QCOMPARE(problemOf(prepareFolder(dir.filePath("Tolvane/Tolvane"), dir.filePath("Tolvane"))), problemOf(FolderProblem::None));
        QCOMPARE(testsupport::fileMode(dir.filePath("Tolvane")), 0700);
        QCOMPARE(testsupport::fileMode(dir.filePath("Tolvane/Tolvane")), 0700);
        QVERIFY(takeRefusedFolders().isEmpty());
    }

    // A shared folder such as /tmp is never made private, even when it is ours (root's /tmp).
    void sharedFolderIsRefusedAndLeftAlone()
    {
        QTemporaryDir dir;
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777)));
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 01777) == 0);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Refused folder .*: others can write to it \\(mode 1777\\)")));
        QCOMPARE(problemOf(prepareFolder(dir.filePath("kestrova.db-folder"), dir.path())), problemOf(FolderProblem::OpenToOthers));
        QCOMPARE(testsupport::fileMode(dir.path()), 0777);
        QVERIFY(!QFileInfo::exists(dir.filePath("kestrova.db-folder")));
        const QList<FolderRefusal> refused = takeRefusedFolders();
        QCOMPARE(refused.size(), 1);
        QCOMPARE(problemOf(refused.first().problem), problemOf(FolderProblem::OpenToOthers));
    }

    // Another user put a folder of their own where the program's belongs: nothing is
    // created in it, and it is told once.
    void programFolderOfAnotherUserIsRefused()
    {
        QTemporaryDir dir;
        const QString foreign = testsupport::foreignFolder(dir.path(), "Tolvane");
        QVERIFY(!foreign.isEmpty());
        const int modeBefore = testsupport::fileMode(foreign);
        // Without root the stand-in is a link to "/", refused as a link before its owner is looked at.
        const FolderProblem expected = ::geteuid() == 0 ? FolderProblem::OtherOwner : FolderProblem::Link;
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Refused (folder )?.*/Tolvane: ") + testsupport::foreignFolderReason()));
        QCOMPARE(problemOf(prepareFolder(foreign + "/Tolvane", foreign)), problemOf(expected));
        QCOMPARE(problemOf(prepareFolder(foreign + "/Tolvane", foreign)), problemOf(expected)); // logged once
        const QList<FolderRefusal> refused = takeRefusedFolders();
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.first().folder, foreign);
        QCOMPARE(problemOf(refused.first().problem), problemOf(expected));
        QVERIFY(takeRefusedFolders().isEmpty()); // told once
        QVERIFY(!QFileInfo::exists(foreign + "/Tolvane"));
        QCOMPARE(testsupport::fileMode(foreign), modeBefore); // another user's folder is not tightened either
        // A folder the user chose is theirs to judge: not refused.
        QVERIFY(createPrivateFolders(foreign));
        QVERIFY(takeRefusedFolders().isEmpty());
    }

    // A link where a program folder belongs is refused even when it leads to a private
    // folder of this user: nothing is created through it, and it is told once.
    void linkAtAProgramFolderIsRefused()
    {
        QTemporaryDir dir;
        const QString elsewhere = dir.filePath("elsewhere");
        QVERIFY(QDir().mkdir(elsewhere) && ::chmod(QFile::encodeName(elsewhere).constData(), 0700) == 0);
        QVERIFY(QFile::link(elsewhere, dir.filePath("Tolvane")));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Refused .*/Tolvane: it is a symbolic link \\(to .*/elsewhere\\)")));
        QCOMPARE(problemOf(prepareFolder(dir.filePath("Tolvane/Tolvane"), dir.filePath("Tolvane"))), problemOf(FolderProblem::Link));
        QVERIFY(QDir(elsewhere).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        const QList<FolderRefusal> refused = takeRefusedFolders();
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.first().folder, dir.filePath("Tolvane"));
        QCOMPARE(problemOf(refused.first().problem), problemOf(FolderProblem::Link));
    }

    // Files the program names itself are opened without following a link at their name,
    // and only when they are regular files; what is opened is emptied and private.
    void ownFilesAreNeverOpenedThroughALink_data()
    {
        QTest::addColumn<QString>("atName");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("refused");
        QTest::newRow("nothing") << "nothing" << true << false;
        QTest::newRow("a file of others' reading") << "file" << true << false;
        QTest::newRow("a link to a missing file") << "dangling link" << false << true;
        QTest::newRow("a link to a file of ours") << "link" << false << true;
        QTest::newRow("a pipe") << "pipe" << false << false;
    }
    void ownFilesAreNeverOpenedThroughALink()
    {
        QFETCH(QString, atName);
        QFETCH(bool, opens);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        const QString path = dir.filePath("report.txt");
        const QString target = dir.filePath("target.txt");
        if (atName == "file" || atName == "link") {
            QFile existing(atName == "file" ? path : target);
            QVERIFY(existing.open(QIODevice::WriteOnly) && existing.write("kept") == 4);
            existing.close();
            QVERIFY(QFile::setPermissions(existing.fileName(), QFileDevice::Permissions(0x6644)));
        }
        if (atName == "link" || atName == "dangling link")
            QVERIFY(QFile::link(target, path));
        if (atName == "pipe")
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        if (refused)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Refused .*/report.txt: it is a symbolic link")));

        const testsupport::ScopedUmask open(0);
        QFile file(path);
        QCOMPARE(openOwnFileForWriting(file), opens);
        if (opens) {
            QCOMPARE(file.write("new"), 3);
            file.close();
            QCOMPARE(testsupport::readFile(path), QByteArray("new"));
            QCOMPARE(testsupport::fileMode(path), 0600);
        }
        if (atName == "link")
            QCOMPARE(testsupport::readFile(target), QByteArray("kept"));
        if (atName == "dangling link")
            QVERIFY(!QFileInfo::exists(target));
        const QList<FolderRefusal> told = takeRefusedFolders();
        QCOMPARE(told.size(), refused ? 1 : 0);
        if (refused)
            QCOMPARE(problemOf(told.first().problem), problemOf(FolderProblem::Link));
    }

    // A rename never replaces what stands at the new name, a link that leads nowhere included.
    void renameNeverReplaces()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("work/copy")) && QDir().mkpath(dir.filePath("taken/inside")));
        QVERIFY(QFile::link(dir.filePath("nowhere"), dir.filePath("link")));
        QVERIFY(!renameWithoutReplacing(dir.filePath("work/copy"), dir.filePath("taken")));
        QVERIFY(!renameWithoutReplacing(dir.filePath("work/copy"), dir.filePath("link")));
        QVERIFY(QFileInfo(dir.filePath("link")).isSymLink() && !QFileInfo::exists(dir.filePath("nowhere")));
        QVERIFY(QFileInfo::exists(dir.filePath("taken/inside")));
        QVERIFY(renameWithoutReplacing(dir.filePath("work/copy"), dir.filePath("free")));
        QVERIFY(QFileInfo(dir.filePath("free")).isDir() && !QFileInfo::exists(dir.filePath("work/copy")));
    }

    // The program's part of a path starts below the user's data, configuration and
    // runtime folders.
    void programRootBelowTheUsersFolders()
    {
        QTemporaryDir dir;
        const ScopedEnv data("XDG_DATA_HOME", dir.filePath("share"));
        const ScopedEnv config("XDG_CONFIG_HOME", dir.filePath("config"));
        const ScopedEnv runtime("XDG_RUNTIME_DIR", dir.filePath("run"));
        QCOMPARE(programRootOf(dir.filePath("share/Tolvane/Tolvane/ExplorerDriveIcons")), dir.filePath("share/Tolvane"));
        QCOMPARE(programRootOf(dir.filePath("config/Tolvane")), dir.filePath("config/Tolvane"));
        QCOMPARE(programRootOf(dir.filePath("config/autostart")), dir.filePath("config/autostart"));
        QCOMPARE(programRootOf(dir.filePath("run/kestrova-sim/autostart")), dir.filePath("run/kestrova-sim"));
        QCOMPARE(programRootOf(dir.filePath("portable/Tolvane")), dir.filePath("portable/Tolvane"));
    }

    // The simulated platform keeps its state in a folder of this user, never in a
    // shared, predictable one.
    void simulatedStateFolderIsPrivateToTheUser()
    {
        QTemporaryDir dir;
        const ScopedEnv data("XDG_DATA_HOME", dir.filePath("share"));
        {
            const ScopedEnv runtime("XDG_RUNTIME_DIR", dir.filePath("run"));
            QCOMPARE(defaultSimStateFolder(), dir.filePath("run/kestrova-sim"));
        }
        const ScopedEnv noRuntime("XDG_RUNTIME_DIR", QString());
        QCOMPARE(defaultSimStateFolder(), dir.filePath("share/Tolvane/kestrova-sim"));
        const testsupport::ScopedUmask open(0);
        const SystemPorts ports = createSystemPorts(QStringLiteral("sim"));
        QCOMPARE(ports.userRegistryFile, dir.filePath("share/Tolvane/kestrova-sim/registry.ini"));
        for (const char* created : {"share", "share/Tolvane", "share/Tolvane/kestrova-sim"})
            QCOMPARE(testsupport::fileMode(dir.filePath(created)), 0700);
    }

    // A link where the simulated state folder belongs is refused, wherever it leads: the
    // run keeps its simulated state in a private folder of its own.
    void simulatedStateFolderBehindALinkIsLeftAlone()
    {
        QTemporaryDir dir;
        const QString elsewhere = dir.filePath("elsewhere");
        QVERIFY(QDir().mkdir(dir.filePath("run")) && QDir().mkdir(elsewhere));
        QVERIFY(::chmod(QFile::encodeName(elsewhere).constData(), 0700) == 0);
        QVERIFY(QFile::link(elsewhere, dir.filePath("run/kestrova-sim")));
        const ScopedEnv runtime("XDG_RUNTIME_DIR", dir.filePath("run"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Refused .*/run/kestrova-sim: it is a symbolic link")));
        const SystemPorts ports = createSystemPorts(QStringLiteral("sim"));
        QVERIFY(ports.autostart->write(QStringLiteral("Kestrova"), QStringLiteral("kestrova --monitor-only")));
        QVERIFY(QFileInfo::exists(ports.autostart->entryPath(QStringLiteral("Kestrova"))));
        for (const QString& own : {ports.userRegistryFile, ports.autostart->folder()})
            QVERIFY2(!own.startsWith(dir.path()), qPrintable(own));
        QVERIFY(QDir(elsewhere).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        QVERIFY(QFileInfo(dir.filePath("run/kestrova-sim")).isSymLink());
        const QList<FolderRefusal> refused = takeRefusedFolders();
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.first().folder, dir.filePath("run/kestrova-sim"));
        QCOMPARE(problemOf(refused.first().problem), problemOf(FolderProblem::Link));
    }
};

KESTROVA_TEST_CLASS(PrivateFoldersTest)
#include "test_privatefolders.moc"
