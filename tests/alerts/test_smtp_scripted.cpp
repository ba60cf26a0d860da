/*
 * Runs the SMTP client against a scripted peer on the loopback address, and checks the helpers for
 * recipient lists, dot-stuffing and MIME bodies. A test builds a Script, gives it to a Peer, puts
 * the port returned by listen() into an EmailSettings and then calls sendSmtpMail. The outcome is
 * judged by the return value, the error text and what the peer recorded, with commands kept apart
 * from message data. A script has to stay in step with the client's lines: where it holds back a
 * reply, the client runs into its reply time-out.
 */
#include "support/scriptedsmtppeer.h"
#include "services/email/mimebody.h"
#include "services/email/smtpclient.h"
#include "services/email/smtpreply.h"
#include "support/httpreceiver.h"
#include "support/proxyvariables.h"
#include "support/testregistry.h"

#include <QElapsedTimer>
#include <QHostInfo>
#include <QNetworkProxyFactory>
#include <QTcpServer>
#include <QTemporaryDir>

using Peer = ScriptedSmtpPeer;
using Script = QList<ScriptedSmtpPeer::Step>;

namespace {

SmtpOptions quickOptions(int replyMs = 300)
{
    SmtpOptions options;
    options.connectTimeoutMs = 3000;
    options.replyTimeoutMs = replyMs;
    options.writeTimeoutMs = 3000;
    return options;
}

EmailSettings plainSettings(quint16 port)
{
    EmailSettings s;
    s.enabled = true;
    s.smtpHost = " 127.0.0.1 ";
    s.smtpPort = port;
    s.recipient = "ops@x.test";
    s.senderEmail = "kestrova@x.test";
    s.useTls = false;
    return s;
}

// Greeting and EHLO answered; the client's next line is MAIL FROM (or STARTTLS/AUTH).
Script greeted() { return {Peer::send("220 ready\r\n"), Peer::readLine(), Peer::send("250 ok\r\n")}; }
// Carries the dialogue through rcptCount accepted recipients and stops there; the caller appends
// the DATA part or a refusal. accepted(1) is seven steps: three from greeted(), two for the sender
// and two for the recipient.
Script accepted(int rcptCount)
{
    Script s = greeted();
    s << Peer::readLine() << Peer::send("250 sender ok\r\n");
    for (int i = 0; i < rcptCount; ++i)
        s << Peer::readLine() << Peer::send("250 rcpt ok\r\n");
    return s;
}

} // namespace

class SmtpScriptedTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void splitRecipients_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("addresses");
        QTest::newRow("semicolon blank and comma") << "a@x.test; b@x.test,c@x.test" << QStringList{"a@x.test", "b@x.test", "c@x.test"};
        QTest::newRow("line breaks and tabs") << "\ta@x.test\r\n\r\nb@x.test " << QStringList{"a@x.test", "b@x.test"};
        // Separators with nothing between them give no entries at all rather than empty addresses,
        // so callers must cope with an empty list.
        QTest::newRow("separators only") << " ; , \n" << QStringList();
    }
    void splitRecipients()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, addresses);
        // The global qualifier is needed: inside the class the plain name finds this slot, which
        // takes no arguments, and the call would not compile.
        QCOMPARE(::splitRecipients(text), addresses);
    }

    void dataTransparency()
    {
        // Bare LF becomes CR LF, a line that starts with a dot gets one more, and the end marker
        // is added. So a lone . turns into .. and ..x into ...x; without the doubling a server
        // would take the lone dot for the end of the message.
        QCOMPARE(toSmtpData(".lead\nmid\r\n.\n..x\nend"), QByteArray("..lead\r\nmid\r\n..\r\n...x\r\nend\r\n.\r\n"));
        QCOMPARE(toSmtpData("ok\r\n"), QByteArray("ok\r\n.\r\n"));
        // A CR LF pair counts as one break and becomes one blank, and the final CR leaves a
        // trailing blank: the result is not trimmed.
        QCOMPARE(singleLine("a\r\nb\nc\r"), QString("a b c "));
    }

    void mimeStructure()
    {
        QTemporaryDir dir;
        const QString zipPath = dir.filePath("archive.zip");
        QFile zip(zipPath);
        QVERIFY(zip.open(QIODevice::WriteOnly));
        zip.write(QByteArray(200, 'z'));
        zip.close();

        const QByteArray body = buildMimeBody("text", "<p>html</p>",
                                              {{zipPath, QString()}, {dir.filePath("missing.zip"), "gone.zip"}});
        QVERIFY(body.startsWith("Content-Type: multipart/mixed; boundary=\"----=_KestrovaMixed_"));
        // The boundary is the text between the first two double quotes of the body: it starts one
        // past the first, and its length is the second position minus the first minus 1.
        const QByteArray mixed = body.mid(body.indexOf('"') + 1, body.indexOf('"', body.indexOf('"') + 1) - body.indexOf('"') - 1);
        QCOMPARE(body.count("--" + mixed + "\r\n"), 2);   // the text part and the one readable attachment
        QVERIFY(body.endsWith("--" + mixed + "--\r\n"));
        QVERIFY(body.contains("Content-Type: multipart/alternative; boundary=\"----=_KestrovaAlt_"));
        QVERIFY(body.contains("Content-Type: text/plain; charset=UTF-8\r\n\r\ntext\r\n"));
        QVERIFY(body.contains("Content-Type: text/html; charset=UTF-8\r\n\r\n<p>html</p>\r\n"));
        // Three line breaks follow the file name: one ends the header line, one is the blank line
        // that closes the headers, and one more precedes the base64 text, where decoders skip it.
        QVERIFY(body.contains("Content-Type: application/zip; name=\"archive.zip\"\r\nContent-Transfer-Encoding: base64\r\n"
                              "Content-Disposition: attachment; filename=\"archive.zip\"\r\n\r\n\r\n"));
        QVERIFY(!body.contains("gone.zip"));
        // 200 bytes make 268 base64 characters, wrapped at the 76 that MIME allows: three full
        // lines and one of 40. The first two are compared.
        const QByteArray encoded = QByteArray(200, 'z').toBase64();
        QVERIFY(body.contains(encoded.left(76) + "\r\n" + encoded.mid(76, 76) + "\r\n"));

        // A line over the 998-octet limit (the HTML card is one line) goes quoted-printable.
        const QString longHtml = "<p>" + QString(1200, QChar(0x00e9)) + "</p>";
        // The 1200 letters take two UTF-8 octets apiece, so with the tags the line has 2407
        // octets. The short text part is now labelled 8bit, a header it does not have in the body
        // above.
        const QByteArray alternative = buildMimeBody("short", longHtml, {});
        QVERIFY(alternative.startsWith("Content-Type: multipart/alternative; boundary=\"----=_Kestrova_"));
        QVERIFY(alternative.contains("Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\nshort\r\n"));
        QVERIFY(alternative.contains("Content-Type: text/html; charset=UTF-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n<p>=C3=A9"));
        // Splitting at LF leaves the CR on the line, so a full quoted-printable line of 76
        // characters measures 77 here.
        for (const QByteArray& line : alternative.split('\n'))
            QVERIFY(line.size() <= 78);
    }

    void plainExchangeWithSplitAndBundledReplies()
    {
        // The EHLO reply arrives in three pieces, broken inside a host name and between a line's
        // text and its CR LF. The client has to gather bytes until the last line, the one with a
        // blank after its code, is complete.
        Script script{Peer::send("220-mail.test greets you\r\n220 ready\r\n"), Peer::readLine(),
                      Peer::send("220 still starting\r\n"),   // a code below 400 is passed over
                      Peer::send("250-mail.te"), Peer::pause(60), Peer::send("st\r\n250-STARTTLS\r\n250-AUTH LOGIN"),
                      Peer::pause(60), Peer::send("\r\n250 SIZE 1000000\r\n")};
        script << Peer::readLine() << Peer::send("250 sender ok\r\n");
        for (int i = 0; i < 3; ++i)
            script << Peer::readLine() << Peer::send("250 rcpt ok\r\n");
        script << Peer::readLine() << Peer::send("354 go ahead\r\n") << Peer::readData() << Peer::send("250 queued\r\n");
        Peer peer(script);
        EmailSettings s = plainSettings(peer.listen());
        s.senderEmail.clear();
        s.recipient = "a@x.test; b@x.test,c@x.test";

        QElapsedTimer clock;
        clock.start();
        QString error;
        QVERIFY2(sendSmtpMail(s, "Subject", "first\n.\n.x\nlast", "   ", {}, &error, quickOptions(3000)), qPrintable(error));
        // The two pauses add up to 120 ms; waiting out the 3000 ms reply limit even once would
        // break the 2000 ms bound.
        QVERIFY2(clock.elapsed() < 2000, "a complete reply must not wait for the reply time-out");
        // No sender address and no user name: the first recipient is the envelope sender.
        QCOMPARE(peer.commands(), (QByteArrayList{"EHLO kestrova-client", "MAIL FROM:<a@x.test>",
                                                  "RCPT TO:<a@x.test>", "RCPT TO:<b@x.test>", "RCPT TO:<c@x.test>",
                                                  "DATA", "QUIT"}));
        const QByteArray data = peer.data();
        QVERIFY(data.startsWith("From: Kestrova <a@x.test>\r\nTo: a@x.test, b@x.test, c@x.test\r\n"
                                "Subject: Subject\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n\r\n"));
        QVERIFY(data.endsWith("first\r\n..\r\n..x\r\nlast\r\n.\r\n"));
        QVERIFY(!data.contains("Cc:"));
        QCOMPARE(data.count('\n'), data.count("\r\n"));
    }

    // A web proxy in the environment (http_proxy, as desktops set for browsers) carries
    // no e-mail: with the system's proxy settings in force, as in the program, the mail
    // goes straight to the server and the proxy is never asked. Qt asks no proxy for
    // an address of this machine, so the server is named by the machine's own name.
    void mailGoesPastAWebProxy()
    {
        const QString name = QHostInfo::localHostName();
        QHostAddress loopback;
        // The name can resolve to several addresses. The peer has to listen on an IPv4 loopback
        // one, so others are passed over, and without one the test is skipped.
        for (const QHostAddress& address : QHostInfo::fromName(name).addresses()) {
            if (address.isLoopback() && address.protocol() == QAbstractSocket::IPv4Protocol)
                loopback = address;
        }
        if (loopback.isNull())
            QSKIP("this machine's name does not resolve to a loopback address");
        HttpReceiver proxy;
        QVERIFY(proxy.listen());
        const QByteArray address = "http://" + proxy.url(QString()).authority().toLatin1();
        const testsupport::ScopedProxyVariables environment(
            {{"http_proxy", address}, {"https_proxy", address}, {"all_proxy", address}});
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        Script script = accepted(1);
        script << Peer::readLine() << Peer::send("354 go\r\n") << Peer::readData() << Peer::send("250 ok\r\n");
        Peer peer(script);
        EmailSettings s = plainSettings(peer.listen(loopback));
        s.smtpHost = name;
        QString error;
        QVERIFY2(sendSmtpMail(s, "Subject", "body", {}, {}, &error, quickOptions()), qPrintable(error));
        QVERIFY(peer.data().endsWith("body\r\n.\r\n"));
        QVERIFY(proxy.requests.isEmpty());
    }

    // Line breaks in the subject, sender name and sender address must end up as blanks, so that
    // the text stays inside the field or command it was given for.
    void headerFieldsCannotInject()
    {
        Script script = accepted(1);
        script << Peer::readLine() << Peer::send("354 go\r\n") << Peer::readData() << Peer::send("250 ok\r\n");
        Peer peer(script);
        EmailSettings s = plainSettings(peer.listen());
        s.senderName = "Ops\nX-Injected: 1";
        s.senderEmail = "me@x.test>\r\nRCPT TO:<evil@x.test";
        QString error;
        QVERIFY2(sendSmtpMail(s, "Hello\r\nBcc: evil@x.test", "body", {}, {}, &error, quickOptions()), qPrintable(error));
        const QByteArrayList commands = peer.commands();
        // Index 1 is the line after EHLO. The CR LF inside the address has become a blank, so it
        // all stays one MAIL FROM line.
        QCOMPARE(commands.value(1), QByteArray("MAIL FROM:<me@x.test> RCPT TO:<evil@x.test>"));
        QCOMPARE(commands.count("RCPT TO:<evil@x.test>"), 0);
        const QByteArray data = peer.data();
        QVERIFY(data.contains("\r\nSubject: Hello Bcc: evil@x.test\r\n"));
        QVERIFY2(data.startsWith("From: Ops X-Injected: 1 <me@x.test> RCPT TO:<evil@x.test>\r\n"), data.constData());
        QVERIFY(!data.contains("\r\nBcc:"));
        QVERIFY(!data.contains("\r\nX-Injected"));
    }

    void failures_data()
    {
        QTest::addColumn<Script>("script");
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<QString>("username");
        QTest::addColumn<bool>("useTls");
        QTest::addColumn<QString>("expected");

        const QString to("ops@x.test");
        QTest::newRow("silent server") << Script{Peer::silence()} << to << "" << false << "SMTP server response timeout.";
        QTest::newRow("greeting cut short") << Script{Peer::send("22\r\n"), Peer::silence()} << to << "" << false << "Invalid SMTP response.";
        QTest::newRow("letters in the code") << Script{Peer::send("2x0 hi\r\n"), Peer::silence()} << to << "" << false << "Invalid SMTP status code.";
        QTest::newRow("greeting refused") << Script{Peer::send("554 go away\r\n"), Peer::silence()} << to << "" << false << "Unexpected SMTP response code: 554";
        // The first line is a complete continuation line and the second never ends, so the client
        // must report a time-out instead of acting on the code 220 it has already seen.
        QTest::newRow("half a reply, then silence")
            << Script{Peer::send("220-first line\r\n220 ha"), Peer::silence()} << to << "" << false << "SMTP server response timeout.";
        QTest::newRow("EHLO refused") << Script{Peer::send("220 hi\r\n"), Peer::readLine(), Peer::send("550 no\r\n"), Peer::silence()}
                                      << to << "" << false << "SMTP EHLO failed with code 550.";
        QTest::newRow("STARTTLS refused") << (greeted() << Peer::readLine() << Peer::send("454 not now\r\n") << Peer::silence())
                                          << to << "" << true << "Unexpected SMTP response code: 454";
        // The user name is what switches the login on, since failures() sets the password in the
        // other rows too. The EHLO reply in greeted() lists no AUTH, and the client is expected to
        // send AUTH LOGIN all the same.
        QTest::newRow("AUTH refused")
            << (greeted() << Peer::readLine() << Peer::send("334 VXNlcm5hbWU6\r\n") << Peer::readLine()
                          << Peer::send("334 UGFzc3dvcmQ6\r\n") << Peer::readLine() << Peer::send("535 bad credentials\r\n")
                          << Peer::silence())
            << to << "alice" << false << "Unexpected SMTP response code: 535";
        QTest::newRow("recipients only separators") << (accepted(0) << Peer::silence()) << " ; , " << "" << false << "Recipient email is empty.";
        QTest::newRow("recipient refused") << (accepted(0) << Peer::readLine() << Peer::send("550 unknown user\r\n") << Peer::silence())
                                           << to << "" << false << "Unexpected SMTP response code: 550";
        // Without the final 250 the server has not taken over the message, so the call must fail
        // even though the whole text was sent.
        QTest::newRow("no answer after the data")
            << (accepted(1) << Peer::readLine() << Peer::send("354 go\r\n") << Peer::readData() << Peer::silence())
            << to << "" << false << "SMTP server response timeout.";
    }
    void failures()
    {
        QFETCH(Script, script);
        QFETCH(QString, recipient);
        QFETCH(QString, username);
        QFETCH(bool, useTls);
        QFETCH(QString, expected);
        Peer peer(script);
        EmailSettings s = plainSettings(peer.listen());
        s.recipient = recipient;
        s.username = username;
        s.password = "s3cret";
        s.useTls = useTls;
        QString error;
        QVERIFY(!sendSmtpMail(s, "Subject", "text", {}, {}, &error, quickOptions()));
        QCOMPARE(error, expected);
        const QByteArrayList commands = peer.commands();
        QVERIFY(!commands.contains("QUIT"));
        // Index 0 is EHLO; the three lines after it are the AUTH LOGIN command and the answers to
        // the two 334 prompts.
        if (!username.isEmpty())
            QCOMPARE(commands.mid(1, 3), (QByteArrayList{"AUTH LOGIN", "YWxpY2U=", "czNjcmV0"}));
    }

    // Servers that never end a reply: the call ends with a clear error and drops the connection.
    void hostileServers_data()
    {
        QTest::addColumn<Script>("script");
        QTest::addColumn<bool>("floods"); // the script ends in a flood the client must leave
        QTest::addColumn<QString>("expected");
        QTest::newRow("one endless line") << Script{Peer::send("220 "), Peer::flood(QByteArray(4096, 'A'))} << true
                                          << "Invalid SMTP response.";
        // Code and blank take 4 characters, so without its CR LF the line has
        // maxSmtpReplyLineBytes + 1: the smallest length that is refused.
        QTest::newRow("a line just over the bound")
            << Script{Peer::send("220 " + QByteArray(maxSmtpReplyLineBytes - 3, 'A') + "\r\n"), Peer::silence()}
            << false << "Invalid SMTP response.";
        // Single lines are short here; what grows without end is the reply, so it needs a bound
        // besides the one on the line.
        QTest::newRow("endless continuation lines")
            << Script{Peer::send("220 hi\r\n"), Peer::readLine(), Peer::flood("250-PIPELINING\r\n")} << true
            << "Invalid SMTP response.";
        // Lines keep arriving, yet the call must end in a time-out: the reply limit runs for the
        // whole reply and does not start again with each line.
        QTest::newRow("continuation lines trickled")
            << Script{Peer::send("220-hi\r\n"), Peer::flood("220-still here\r\n", 40)} << true
            << "SMTP server response timeout.";
        // These are complete replies with a code below 400, passed over while the client waits for
        // 250. One time limit covers them all together.
        QTest::newRow("endless replies passed over")
            << Script{Peer::send("220 hi\r\n"), Peer::readLine(), Peer::flood("220 wait\r\n", 40)} << true
            << "SMTP server response timeout.";
    }
    void hostileServers()
    {
        QFETCH(Script, script);
        QFETCH(bool, floods);
        QFETCH(QString, expected);
        Peer peer(script);
        EmailSettings s = plainSettings(peer.listen());
        QString error;
        QVERIFY(!sendSmtpMail(s, "Subject", "text", {}, {}, &error, quickOptions(300)));
        QCOMPARE(error, expected);
        QVERIFY(!peer.commands().contains("QUIT"));
        if (floods)
            QVERIFY2(peer.clientLeftFlood(), "the client must close the connection");
    }

    void acceptsALineAtTheBound()
    {
        // Code and dash plus the filler make exactly maxSmtpReplyLineBytes, not counting CR LF.
        // With the row one byte longer in hostileServers_data this pins the bound from both sides.
        Script script{Peer::send("220-" + QByteArray(maxSmtpReplyLineBytes - 4, 'A') + "\r\n220 ready\r\n"),
                      Peer::readLine(), Peer::send("250 ok\r\n")};
        script << Peer::readLine() << Peer::send("250 sender ok\r\n") << Peer::readLine() << Peer::send("250 rcpt ok\r\n")
               << Peer::readLine() << Peer::send("354 go\r\n") << Peer::readData() << Peer::send("250 queued\r\n");
        Peer peer(script);
        QString error;
        QVERIFY2(sendSmtpMail(plainSettings(peer.listen()), "Subject", "text", {}, {}, &error, quickOptions(3000)),
                 qPrintable(error));
    }

    void checksBeforeConnecting()
    {
        EmailSettings s = plainSettings(1);
        QString error;
        s.smtpHost = "  ";
        QVERIFY(!sendSmtpMail(s, "x", "y", {}, {}, &error));
        QCOMPARE(error, QString("SMTP host is empty."));
        s.smtpHost = "127.0.0.1";
        s.recipient = " ";
        QVERIFY(!sendSmtpMail(s, "x", "y", {}, {}, &error));
        QCOMPARE(error, QString("Recipient email is empty."));

        // Listening on port 0 lets the system pick a free port. The number must be read before
        // close(), after which serverPort() returns 0; with the listener gone, a connection to
        // that port is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        s.smtpPort = closed.serverPort();
        s.recipient = "ops@x.test";
        closed.close();
        QVERIFY(!sendSmtpMail(s, "x", "y", {}, {}, &error, quickOptions()));
        QCOMPARE(error, QString("Connection refused"));
    }

    // "SSL" means STARTTLS (required) on the submission and relay ports, implicit TLS elsewhere.
    void sslMeansStartTlsOnPorts25And587_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("useSsl");
        QTest::addColumn<bool>("implicitTls");
        QTest::newRow("25 with SSL") << 25 << true << false;
        QTest::newRow("587 with SSL") << 587 << true << false;
        QTest::newRow("465 with SSL") << 465 << true << true;
        // Ports that merely resemble the two special ones count as any other: with SSL set, 2525
        // and 586 use TLS from the first byte.
        QTest::newRow("2525 with SSL") << 2525 << true << true;
        QTest::newRow("586 with SSL") << 586 << true << true;
        QTest::newRow("465 without SSL") << 465 << false << false;
        QTest::newRow("587 without SSL") << 587 << false << false;
    }
    void sslMeansStartTlsOnPorts25And587()
    {
        QFETCH(int, port);
        QFETCH(bool, useSsl);
        EmailSettings s = plainSettings(quint16(port));
        s.useSsl = useSsl;
        QTEST(usesImplicitTls(s), "implicitTls");
    }

    void implicitTlsNeverFallsBackToPlainText()
    {
        Peer peer({Peer::send("220 plain text server\r\n")});
        EmailSettings s = plainSettings(peer.listen());
        s.useSsl = true;
        s.username = "alice";
        s.password = "s3cret";
        QString error;
        QVERIFY(!sendSmtpMail(s, "x", "y", {}, {}, &error, quickOptions()));
        QVERIFY(!error.isEmpty());
        QVERIFY(peer.commands().isEmpty());
        // What trailing() holds is searched as well as the commands: neither EHLO nor the login
        // line seen in failures() may have gone out unencrypted.
        QVERIFY(!peer.trailing().contains("EHLO"));
        QVERIFY(!peer.trailing().contains("YWxpY2U="));
    }
};

KESTROVA_TEST_CLASS(SmtpScriptedTest)
#include "test_smtp_scripted.moc"
