/*
 * Tests what happens to a backup folder after the copy: packing it into a ZIP, uploading it by FTP
 * and mailing the archive. Each test builds its folder in a fresh temporary directory, calls the
 * step directly or through runBackup(), and checks the result with something independent, such as
 * Python's zipfile, unzip, the FTP peer's own folder or the message the SMTP server received. In a
 * full run the upload comes before the archive, so the ZIP never reaches the FTP server. The FTP
 * and mail tests skip themselves when their peer can't start.
 */
#include "support/realsmtpserver.h"
#include "backupfixture.h"
#include "peers.h"
#include "services/backup/backupjobs.h"
#include "support/testregistry.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using namespace backupfixture;

namespace {

const QString ftpUser = QStringLiteral("kv-backup");
// Characters that would break a password written into an FTP URL.
const QString ftpPassword = QStringLiteral("pa:ss@w rd");

// Python's zipfile: the member names, or the error text when the file is no valid ZIP.
QStringList pythonZipNames(const QString& archive)
{
    // The archive path is passed as an argument, so no shell reads it. testzip() reads each member
    // and checks its CRC, so a damaged member ends the script with an error, not just a broken
    // directory.
    QProcess python;
    python.start(RealSmtpServer::python(),
                 {"-c", "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\nassert z.testzip() is None\n"
                        "print('\\n'.join(sorted(z.namelist())))",
                  archive});
    python.waitForFinished(20000);
    // The error becomes the only list entry, so a failing comparison prints Python's message in
    // place of the names.
    if (python.exitCode() != 0)
        return {"error: " + QString::fromUtf8(python.readAllStandardError())};
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// A valid ZIP of exactly size bytes: one stored member, padded with the archive comment.
bool writeZipOfSize(const QString& path, qint64 size)
{
    // The stored member takes size - 60000 bytes and the comment fills the rest. For 1048576 that
    // is 988576 bytes of data, with the headers counted before the comment is measured. Keeping
    // 60000 back leaves the comment below the 65535 bytes a ZIP comment can hold.
    return QProcess::execute(RealSmtpServer::python(),
                             {"-c",
                              "import sys, zipfile, os\np, size = sys.argv[1], int(sys.argv[2])\n"
                              "with zipfile.ZipFile(p, 'w', zipfile.ZIP_STORED) as z:\n"
                              "    z.writestr('pad.bin', b'k' * (size - 60000))\n"
                              "missing = size - os.path.getsize(p)\n"
                              "with zipfile.ZipFile(p, 'a') as z:\n"
                              "    z.comment = b'c' * missing\n"
                              "assert os.path.getsize(p) == size, os.path.getsize(p)\n",
                              path, QString::number(size)})
        == 0;
}

} // namespace

// HOME and the settings store are not replaced here as in BackupCopyTest, so each run names its
// destination; an empty one would mean the user's real home folder.
class BackupTransferTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString path(const QString& relative) const { return dir_->filePath(relative); }

    // A backup folder with nested folders, as a run leaves it.
    QString makeBackupFolder(const QString& name)
    {
        const QString folder = path(name);
        writeFile(folder + "/Docs/a.txt", "alpha");
        // Docs/deep holds nothing but another folder, which shows whether folders without files of
        // their own are kept too.
        writeFile(folder + "/Docs/deep/er/b.txt", "beta");
        writeFile(folder + "/top.txt", "top");
        return folder;
    }

private Q_SLOTS:
    void init() { dir_ = std::make_unique<QTemporaryDir>(); }

    void writesAZipOfTheFolderContents()
    {
        const QString folder = makeBackupFolder("scheduled_1");
        AppSettings s;
        s.archiveAfterCopy = true;
        // Plain text rather than a ZIP, so the checks below can pass only if the old file is
        // replaced, not added to.
        writeFile(folder + ".zip", "an older archive");
        QString error;
        QVERIFY2(archiveBackupFolder(s, folder, &error), qPrintable(error));
        QCOMPARE(QProcess::execute("unzip", {"-tqq", folder + ".zip"}), 0);
        // Names are relative to the backup folder, without a leading "scheduled_1/", and each
        // folder has an entry of its own.
        QCOMPARE(pythonZipNames(folder + ".zip"),
                 (QStringList{"Docs/", "Docs/a.txt", "Docs/deep/", "Docs/deep/er/", "Docs/deep/er/b.txt", "top.txt"}));
        QVERIFY(isCompleteZipArchive(folder + ".zip"));
        // No temporary file stays beside the archive.
        QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"scheduled_1", "scheduled_1.zip"}));

        s.archiveAfterCopy = false;
        // The archive from the first half has to go, or the last check could not show that nothing
        // was made. A step that is switched off counts as success.
        QFile::remove(folder + ".zip");
        QVERIFY(archiveBackupFolder(s, folder, &error));
        QVERIFY(!QFile::exists(folder + ".zip"));
    }

    void leavesNoArchiveWhenTheStepFails()
    {
        QString error;
        QVERIFY(!writeZipArchive(path("missing-folder"), path("out.zip"), &error));
        // Only the start is compared, because the exit code comes from the archiving program.
        QVERIFY2(error.startsWith("Archive command failed (exit "), qPrintable(error));
        QVERIFY(!QFile::exists(path("out.zip")));

        const QString folder = makeBackupFolder("scheduled_2");
        AppSettings s;
        s.archiveAfterCopy = true;
        // The command leaves a file behind and then fails, so the exit code has to decide, not
        // whether an archive exists.
        s.archiveCommand = "printf 'PK-partial' > {archive}; exit 2";
        QVERIFY(!archiveBackupFolder(s, folder, &error));
        QCOMPARE(error, QStringLiteral("Custom archive command failed (exit 2)."));
        QVERIFY(!QFile::exists(folder + ".zip"));
        QVERIFY(!QFile::exists(folder + ".part.zip"));
    }

    void quotesEachPathAsOneShellWord_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bare") << "zip -r {archive} {dest}" << "zip -r '/b/x.zip' '/b/x'";
        // Quotes the user put around a placeholder are dropped together with it. Left in place,
        // the double quotes would turn the added single quotes into part of the file name.
        QTest::newRow("user quoted") << "7z a \"{archive}\" '{dest}'" << "7z a '/b/x.zip' '/b/x'";
        // Only a matching pair is removed; a lone quote stays as typed.
        QTest::newRow("unbalanced quote kept") << "tar \"{dest}" << "tar \"'/b/x'";
        // Unknown placeholders pass through unchanged, and two known ones side by side are both
        // filled in.
        QTest::newRow("other braces") << "echo {other} {dest}{dest}" << "echo {other} '/b/x''/b/x'";
    }

    void quotesEachPathAsOneShellWord()
    {
        QFETCH(QString, command);
        QTEST(buildCustomArchiveCommand(command, "/b/x", "/b/x.zip"), "expected");
        // A quote inside the path closes the word, adds an escaped quote and opens it again. The
        // "{archive}" in the folder's name stays as text, so filled-in values must not be searched
        // for placeholders again.
        QCOMPARE(buildCustomArchiveCommand("a {dest}", "it's $(rm -rf x); {archive}", "z"),
                 QStringLiteral("a 'it'\\''s $(rm -rf x); {archive}'"));
    }

    void runsTheCustomCommandWithHostilePathsAsSingleArguments()
    {
        // A destination whose name holds a quote, a command substitution and a separator.
        const QString root = path("it's $(touch pwned); x");
        QVERIFY(writeFile(path("src/f.txt"), "data"));
        AppSettings s;
        s.archiveAfterCopy = true;
        // printf repeats its format for each argument, so every word ends with a bar. Two bars
        // prove that both paths arrived whole; a path split at its spaces would give more.
        s.archiveCommand = "printf '%s|' \"{dest}\" '{archive}' > {archive}";
        QString error;
        const QString folder = runBackup({path("src/f.txt")}, root, "scheduled_q", s, false, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The command writes the archive under its working name; it takes its own when complete.
        QCOMPARE(QString::fromUtf8(readFile(folder + ".zip")),
                 folder + "|" + root + "/.kestrova-partial-scheduled_q.zip/scheduled_q.zip|");
        // A substitution that ran would create the file in the command's working folder, so both
        // the test's current folder and the temporary one are checked.
        QVERIFY(!QFile::exists("pwned") && !QFile::exists(path("pwned")));
        QCOMPARE(treeOf(root), (QStringList{"scheduled_q.zip", "scheduled_q/", "scheduled_q/f.txt"}));
    }

    void uploadsNestedFoldersByFtp()
    {
        QTemporaryDir ftpHome;
        // Declared after ftpHome and so destroyed before it: the peer is gone when its folder is
        // removed.
        PythonPeer ftp;
        QString why;
        if (!ftp.start(QStringLiteral(KESTROVA_SOURCE_DIR "/tests/netservices/ftp_peer.py"),
                       {ftpHome.path(), ftpUser, ftpPassword}, &why))
            QSKIP(qPrintable(why));
        AppSettings s;
        s.ftpEnabled = true;
        // The spaces around the host and the remote path must be trimmed, as the connection and
        // the folder checked below show.
        s.ftpHost = " 127.0.0.1 ";
        // The port is known only once start() has succeeded.
        s.ftpPort = ftp.port;
        s.ftpUser = ftpUser;
        s.ftpPassword = ftpPassword;
        s.ftpRemotePath = " incoming/kv ";
        s.archiveAfterCopy = true;
        QVERIFY(writeFile(path("src/Docs/a.txt"), "alpha"));
        QVERIFY(writeFile(path("src/Docs/deep/er/b.txt"), "beta"));
        QVERIFY(writeFile(path("src/top.txt"), "top"));

        QString error;
        const QString folder = runBackup({path("src/Docs"), path("src/top.txt")}, path("dest"), "scheduled_ftp", s,
                                         true, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The archive is made after the upload and never uploaded.
        QVERIFY(QFile::exists(folder + ".zip"));
        // The contents go straight into the remote path, without a folder named after the backup.
        QCOMPARE(treeOf(ftpHome.path() + "/incoming/kv"),
                 (QStringList{"Docs/", "Docs/a.txt", "Docs/deep/", "Docs/deep/er/", "Docs/deep/er/b.txt", "top.txt"}));
        QCOMPARE(readFile(ftpHome.path() + "/incoming/kv/Docs/deep/er/b.txt"), QByteArray("beta"));

        // A refused file fails the upload with the count not stored.
        QVERIFY(writeFile(folder + "/Docs/refused.bin", "no"));
        QVERIFY(!uploadBackupFolderFtp(s, folder, &error));
        // The four are a.txt, b.txt, top.txt and refused.bin. The three sent before are stored
        // again, so files already on the server don't count as failures.
        QCOMPARE(error, QStringLiteral("FTP upload incomplete: 1 of 4 file(s) not stored."));

        s.ftpPassword = "wrong " + ftpPassword;
        // A refused login gets the same message as a failed connection, and the host appears
        // without its spaces.
        QVERIFY(!uploadBackupFolderFtp(s, folder, &error));
        QCOMPARE(error, QStringLiteral("FTP connect to 127.0.0.1 failed."));

        s.ftpEnabled = false;
        // Unlike the archive step, an upload that is switched off is an error. The password is
        // still wrong, so the switch is looked at before any login.
        QVERIFY(!uploadBackupFolderFtp(s, folder, &error));
        QCOMPARE(error, QStringLiteral("FTP backup is disabled."));
    }

    void mailsOnlyCompleteArchivesWithinTheLimit()
    {
        RealSmtpServer smtp;
        START_REAL_SMTP_OR_SKIP(smtp);
        SmtpOptions options;
        // The server's certificate is not one the system knows, so its issuer has to be handed to
        // the client.
        options.extraCaCertificates = smtp.caCertificates;
        AppSettings s;
        s.backupEmailAttachmentEnabled = true;
        s.backupEmailAttachmentMaxMb = 1;
        s.email.enabled = true;
        s.email.smtpHost = "127.0.0.1";
        s.email.smtpPort = smtp.startTlsPort;
        s.email.username = RealSmtpServer::user;
        s.email.password = RealSmtpServer::password;
        s.email.senderEmail = "kestrova@x.test";
        s.email.recipient = "ops@x.test";

        const QString folder = path("panic_20250303_141502");
        // Exactly 1 MB (1024 * 1024 bytes) is still allowed. The folder itself is never created:
        // the step needs only the ZIP beside it.
        QVERIFY(writeZipOfSize(folder + ".zip", 1048576));
        QString error;
        QVERIFY2(emailBackupArchive(s, folder, &error, options), qPrintable(error));
        QCOMPARE(smtp.messageCount(), 1);
        const QJsonObject message = smtp.message(1);
        QJsonObject attachment;
        // If no part has the name, attachment stays empty and the payload comparison below fails.
        for (const QJsonValue& part : message.value("parts").toArray()) {
            if (part.toObject().value("filename").toString() == "panic_20250303_141502.zip")
                attachment = part.toObject();
        }
        QCOMPARE(QByteArray::fromBase64(attachment.value("payload").toString().toLatin1()), readFile(folder + ".zip"));

        // One byte over the limit is refused, so the size is compared in bytes; both numbers in
        // the message read 1 MB only because of rounding.
        QVERIFY(writeZipOfSize(folder + ".zip", 1048577));
        QVERIFY(!emailBackupArchive(s, folder, &error, options));
        QCOMPARE(error, QStringLiteral("Backup ZIP (1 MB) exceeds e-mail limit (1 MB)."));

        // A ZIP keeps its directory at the end, so the first 4000 bytes lack it. They are well
        // below the limit, which leaves the completeness check to refuse the file.
        QByteArray truncated = readFile(folder + ".zip").left(4000);
        QVERIFY(writeFile(folder + ".zip", truncated));
        QVERIFY(!emailBackupArchive(s, folder, &error, options));
        QCOMPARE(error, QStringLiteral("Backup ZIP is incomplete or damaged; it was not sent."));
        QCOMPARE(smtp.messageCount(), 1);

        // Nothing to send: archive e-mails off, or no archive.
        s.backupEmailAttachmentEnabled = false;
        // The damaged file is still there, yet this succeeds: with the switch off the archive is
        // not examined.
        QVERIFY(emailBackupArchive(s, folder, &error, options));
        s.backupEmailAttachmentEnabled = true;
        QVERIFY(emailBackupArchive(s, path("no_archive"), &error, options));
        QCOMPARE(smtp.messageCount(), 1);
    }
};

KESTROVA_TEST_CLASS(BackupTransferTest)
#include "test_backuptransfer.moc"
