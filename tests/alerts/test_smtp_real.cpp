/*
 * Sends mail through the SMTP code to a server on a loopback address and checks what arrived.
 * Tests take settings from account(), adjust them, send, and then read the server's JSON record of
 * the envelope, login, TLS state and content. The server and the SMTP options are shared by the
 * whole class and set up once in initTestCase(). The message count therefore keeps rising from
 * test to test, so tests compare it with a count taken before they send.
 */
#include "support/realsmtpserver.h"
#include "samples.h"
#include "services/email/alertemail.h"
#include "services/email/emailsenders.h"
#include "services/email/emailtemplatebuilder.h"
#include "services/email/smtpclient.h"
#include "support/testregistry.h"

#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QStringList headerValues(const QJsonObject& message, const QString& name)
{
    return RealSmtpServer::headerValues(message, name);
}
// Lists the leaf parts in mail order and leaves out multipart containers: text plus HTML gives two
// entries, a text-only mail one.
QList<QJsonObject> parts(const QJsonObject& message) { return RealSmtpServer::parts(message); }
// Returns the content with any transfer encoding undone, which is why an attachment can be
// compared byte for byte.
QByteArray payload(const QJsonObject& part) { return RealSmtpServer::payload(part); }

// A value that is not an array gives an empty list, so a missing field fails the comparison
// instead of being skipped.
QStringList strings(const QJsonValue& array)
{
    QStringList out;
    for (const QJsonValue& v : array.toArray())
        out << v.toString();
    return out;
}

} // namespace

class SmtpRealServerTest : public QObject {
    Q_OBJECT
    RealSmtpServer server;
    // Passed to each send. Tests that need other values change a copy, since a change here would
    // carry over into later tests.
    SmtpOptions options;

    // The SSL flag alone picks the port. With both flags set the implicit TLS port is used; with
    // neither, the STARTTLS port is used over a plain connection.
    EmailSettings account(bool useTls, bool useSsl)
    {
        EmailSettings s;
        s.enabled = true;
        s.smtpHost = "127.0.0.1";
        s.smtpPort = useSsl ? server.implicitTlsPort : server.startTlsPort;
        s.useTls = useTls;
        s.useSsl = useSsl;
        s.username = RealSmtpServer::user;
        s.password = RealSmtpServer::password;
        s.senderEmail = "kestrova@x.test";
        s.recipient = "ops@x.test";
        return s;
    }
    // Messages are numbered from 1, so the count is also the number of the newest one. After a
    // failed send this would return an earlier test's message, so check the send first.
    QJsonObject lastMessage() { return server.message(server.messageCount()); }

private Q_SLOTS:
    // Qt Test runs this before the other slots and skips them if it fails, so no test runs without
    // a server.
    void initTestCase()
    {
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        options.connectTimeoutMs = options.replyTimeoutMs = options.writeTimeoutMs = 5000;
        // Lets the client verify the test server's certificate. Without these entries the TLS
        // connection fails, as refusedLoginAndUntrustedCertificate() shows.
        options.extraCaCertificates = server.caCertificates;
    }

    // Addresses may be separated by semicolons or commas. The envelope lists To, Cc and Bcc
    // recipients in that order, five here, while the headers name just the first four.
    void startTlsWithLoginHtmlAndRecipientLists()
    {
        EmailSettings s = account(true, false);
        s.senderName = "Kestrova Ops";
        s.recipient = "a@x.test; b@x.test,c@x.test";
        s.cc = "d@x.test";
        s.bcc = "e@x.test";
        const AlertRecord alert = alertsamples::alert("critical", "WD Blue: Critical temperature 71 C.");
        const QString html = EmailTemplateBuilder::buildAlertEmail(alert).html;
        const int before = server.messageCount();

        QString error;
        // A line holding a single dot ends the message in SMTP. The body has such a line and one
        // starting with a dot, and both must arrive unchanged, without cutting the mail short.
        QVERIFY2(sendSmtpMail(s, "Grüße", "line1\n.\n.x\nend", html, {}, &error, options), qPrintable(error));
        QCOMPARE(server.messageCount(), before + 1);
        const QJsonObject message = lastMessage();
        QCOMPARE(strings(message.value("rcpt_tos")), (QStringList{"a@x.test", "b@x.test", "c@x.test", "d@x.test", "e@x.test"}));
        QCOMPARE(message.value("mail_from").toString(), QString("kestrova@x.test"));
        QVERIFY(message.value("tls").toBool());
        QCOMPARE(message.value("auth_login").toString(), QString("alice"));
        QVERIFY(message.value("auth_over_tls").toBool());
        QCOMPARE(headerValues(message, "From"), QStringList{"Kestrova Ops <kestrova@x.test>"});
        QCOMPARE(headerValues(message, "To"), QStringList{"a@x.test, b@x.test, c@x.test"});
        QCOMPARE(headerValues(message, "Cc"), QStringList{"d@x.test"});
        QVERIFY(headerValues(message, "Bcc").isEmpty());
        // A missing Bcc header is not enough: the address must not appear anywhere in the raw
        // message, which the record carries as base64.
        QVERIFY(!QByteArray::fromBase64(message.value("content").toString().toLatin1()).contains("e@x.test"));

        const QList<QJsonObject> leaves = parts(message);
        QCOMPARE(leaves.size(), 2);
        // The plain text comes first because mail readers prefer the last alternative they can
        // display, here the HTML.
        QCOMPARE(leaves.at(0).value("type").toString(), QString("text/plain"));
        QVERIFY(payload(leaves.at(0)).startsWith("line1\r\n.\r\n.x\r\nend"));
        QCOMPARE(leaves.at(1).value("type").toString(), QString("text/html"));
        QCOMPARE(QString::fromUtf8(payload(leaves.at(1))).trimmed(), html);
    }

    // Settings that worked with STARTTLS on the submission port keep working with SSL
    // ticked: the session is upgraded (the server refuses any login before that).
    void sslOnPort587LogsInAfterStartTls()
    {
        // A port of 0 means that the server could not bind 587, so the test is skipped, not
        // failed.
        if (server.submissionPort == 0)
            QSKIP("port 587 on a loopback address could not be bound (that needs root; CI runs as root)");
        // These flags mean TLS from the first byte on the implicit TLS port, as in the ZIP test.
        // Here the port is what makes the client start in plain text and upgrade.
        EmailSettings s = account(false, true);
        s.smtpHost = server.submissionHost;
        s.smtpPort = server.submissionPort;
        QString error;
        QVERIFY2(sendSmtpMail(s, "x", "y", {}, {}, &error, options), qPrintable(error));
        const QJsonObject message = lastMessage();
        QVERIFY(message.value("tls").toBool());
        QCOMPARE(message.value("auth_login").toString(), QString("alice"));
        QVERIFY(message.value("auth_over_tls").toBool());
    }

    void noSenderAddressUsesTheFirstRecipient()
    {
        EmailSettings s = account(true, false);
        s.senderEmail.clear();
        // With the user name gone as well, the recipient list holds the only address left to send
        // from. Its first entry becomes both envelope sender and From address, and still receives
        // the mail.
        s.username.clear();
        s.recipient = "first@x.test; second@x.test";
        QString error;
        QVERIFY2(sendSmtpMail(s, "x", "y", {}, {}, &error, options), qPrintable(error));
        const QJsonObject message = lastMessage();
        QCOMPARE(message.value("mail_from").toString(), QString("first@x.test"));
        QCOMPARE(headerValues(message, "From"), QStringList{"Kestrova <first@x.test>"});
        QCOMPARE(strings(message.value("rcpt_tos")), (QStringList{"first@x.test", "second@x.test"}));
    }

    void implicitTlsWithZipAttachmentThatUnpacks()
    {
        QTemporaryDir dir;
        const QString zipPath = dir.filePath("made.zip");
        // execute() returns the exit code, or a negative value if Python could not be started or
        // crashed, so 0 proves that the archive was written.
        QCOMPARE(QProcess::execute(RealSmtpServer::python(),
                                   {"-c", "import sys,zipfile; zipfile.ZipFile(sys.argv[1],'w').writestr('report.txt','disk report')",
                                    zipPath}),
                 0);
        QFile made(zipPath);
        QVERIFY(made.open(QIODevice::ReadOnly));
        const QByteArray zipBytes = made.readAll();

        QString error;
        // The file on disk is made.zip but the name passed is backup.zip, which shows that the
        // recipient sees the argument and not the path.
        QVERIFY2(sendBackupArchiveEmail(account(false, true), zipPath, "backup.zip", &error, options), qPrintable(error));
        const QJsonObject message = lastMessage();
        QVERIFY(message.value("tls").toBool());
        QVERIFY(message.value("auth_over_tls").toBool());
        QCOMPARE(headerValues(message, "Subject"), QStringList{"[Kestrova] Backup archive"});
        const QList<QJsonObject> leaves = parts(message);
        QCOMPARE(leaves.size(), 2);
        QCOMPARE(payload(leaves.at(0)).trimmed(), QByteArray("[Kestrova] Backup archive attached: backup.zip"));
        QCOMPARE(leaves.at(1).value("type").toString(), QString("application/zip"));
        QCOMPARE(leaves.at(1).value("filename").toString(), QString("backup.zip"));
        QCOMPARE(payload(leaves.at(1)), zipBytes);

        const QString received = dir.filePath("received.zip");
        QFile out(received);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(payload(leaves.at(1)));
        // Closing flushes the buffered bytes, so the Python process started next reads a complete
        // archive.
        out.close();
        QProcess unzip;
        unzip.start(RealSmtpServer::python(),
                    {"-c", "import sys,zipfile; sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read('report.txt').decode())", received});
        QVERIFY(unzip.waitForFinished(10000));
        QCOMPARE(unzip.readAllStandardOutput(), QByteArray("disk report"));
    }

    // A file that cannot be read does not fail the send. The attachment is dropped, and the mail
    // keeps its multipart/mixed container with the text as its single part.
    void missingAttachmentLeavesTheTextPart()
    {
        EmailSettings s = account(false, false);
        s.username.clear();   // plain connection, no login
        QString error;
        QVERIFY2(sendSmtpMail(s, "No file", "just text", {}, {{"/nonexistent/none.zip", {}}}, &error, options),
                 qPrintable(error));
        const QJsonObject message = lastMessage();
        QVERIFY(!message.value("tls").toBool());
        QVERIFY(message.value("auth_login").isNull());
        QVERIFY(headerValues(message, "Content-Type").value(0).startsWith("multipart/mixed"));
        const QList<QJsonObject> leaves = parts(message);
        QCOMPARE(leaves.size(), 1);
        QCOMPARE(payload(leaves.at(0)).trimmed(), QByteArray("just text"));
    }

    void refusedLoginAndUntrustedCertificate()
    {
        const int before = server.messageCount();
        EmailSettings s = account(true, false);
        s.password = "wrong";
        QString error;
        QVERIFY(!sendSmtpMail(s, "x", "y", {}, {}, &error, options));
        // 535 is the SMTP reply for failed authentication, and it reaches the caller inside the
        // error text.
        QCOMPARE(error, QString("Unexpected SMTP response code: 535"));

        SmtpOptions untrusting = options;
        untrusting.extraCaCertificates.clear();
        // Covers both ways into TLS: false gives account(true, false), which upgrades by STARTTLS,
        // and true gives account(false, true), encrypted from the start.
        for (bool implicit : {false, true}) {
            error.clear();
            QVERIFY(!sendSmtpMail(account(!implicit, implicit), "x", "y", {}, {}, &error, untrusting));
            QVERIFY(!error.isEmpty());
        }
        // None of the three failed attempts may have delivered a message.
        QCOMPARE(server.messageCount(), before);
    }

    void senders()
    {
        const int before = server.messageCount();
        EmailSettings off = account(true, false);
        off.enabled = false;
        // A disabled account counts as success: the senders return true and deliver nothing, even
        // for an archive path that does not exist. A null error pointer is accepted here.
        QVERIFY(sendScheduledStatusReportEmail(off, {}, true, {}, nullptr, options));
        QVERIFY(sendTestReportEmail(off, "report", nullptr, options));
        QVERIFY(sendBackupArchiveEmail(off, "/nonexistent", "x.zip", nullptr, options));
        QCOMPARE(server.messageCount(), before);

        // No temperature is set, hence the N/A below, and "%1" in the model must come through as
        // plain text.
        const DiskInfo disk = testsupport::DiskBuilder(1).model("Disk %1").score(88);
        QString error;
        QVERIFY2(sendScheduledStatusReportEmail(account(true, false), {disk}, false, {}, &error, options), qPrintable(error));
        QJsonObject message = lastMessage();
        QCOMPARE(headerValues(message, "Subject"), QStringList{"[Kestrova] Scheduled status report"});
        // Without the HTML flag the report is a single text part.
        QCOMPARE(parts(message).size(), 1);
        QVERIFY(payload(parts(message).at(0)).contains("#1  Disk %1  Health:88%  Temp:N/A"));

        QVERIFY2(sendTestReportEmail(account(true, false), "Report\n.\nend", &error, options), qPrintable(error));
        message = lastMessage();
        QCOMPARE(headerValues(message, "Subject"), QStringList{"[Kestrova] Test report"});
        // Compared in full: each line feed arrives as CRLF, and a closing CRLF is added after
        // "end".
        QCOMPARE(payload(parts(message).at(0)), QByteArray("Report\r\n.\r\nend\r\n"));
    }

    void alertEmailJobOnThePool()
    {
        AlertEmailCooldown cooldown;
        AlertMatrixEntry row;
        const AlertRecord alert = alertsamples::alert("warning", "Disk: Health score warning (50).", "health_score");
        // Both switches on: implicit TLS, and no STARTTLS on the already encrypted connection.
        QFuture<bool> job = dispatchAlertEmail(alert, &row, account(true, true), false, cooldown,
                                               QDateTime::currentDateTime(), options);
        // A default-constructed future is not valid, so this tells a started job from none at all.
        QVERIFY(job.isValid());
        // result() blocks until the job has finished, so the message is already recorded when
        // lastMessage() asks for it.
        QVERIFY(job.result());
        const QJsonObject message = lastMessage();
        // The subject carries the alert type's key, not its translated name.
        QCOMPARE(headerValues(message, "Subject"), QStringList{"[Kestrova Alert] health_score"});
        QCOMPARE(parts(message).size(), 2);
        QVERIFY(message.value("tls").toBool());
    }
};

KESTROVA_TEST_CLASS(SmtpRealServerTest)
#include "test_smtp_real.moc"
