/*
 * Speaks the client side of SMTP over a blocking socket. Commands go out through writeAll, which
 * restarts the reply deadline, and readReply then feeds lines to an SmtpReplyReader until one
 * reply is complete. The caller reads the greeting, then runs negotiate and then transaction.
 * Replies must be read in step with commands, or a later step would take an earlier answer for its
 * own. The first failure leaves its text in error_ and returns false up through the chained
 * conditions; nothing is retried.
 */
#include "services/email/smtpsession.h"

#include "services/email/mimebody.h"
#include "services/email/smtpreply.h"

#include <QSslSocket>

namespace {

// The name this client gives itself in EHLO.
const QByteArray clientName("kestrova-client");

// Tries the sender address, then the user name, then the first recipient. The result serves both
// MAIL FROM and the From header, so the two agree.
QByteArray envelopeSender(const EmailSettings& settings)
{
    QString sender = settings.senderEmail.trimmed();
    if (sender.isEmpty() && !settings.username.isEmpty())
        sender = settings.username;
    if (sender.isEmpty()) {
        // One address, never the whole recipient list; none gives the null sender "<>".
        const QStringList recipients = splitRecipients(settings.recipient);
        sender = recipients.isEmpty() ? QString() : recipients.first();
    }
    return singleLine(sender).toUtf8();
}

} // namespace

bool SmtpSession::fail(const QString& text)
{
    error_ = text;
    return false;
}

void SmtpSession::beginExchange()
{
    deadline_.setRemainingTime(options_.replyTimeoutMs);
}

// Does not restart the deadline, so several replies read after one command share it. The code is
// written only when the reply is complete.
bool SmtpSession::readReply(int* code)
{
    SmtpReplyReader reader;
    for (;;) {
        // Lines already buffered are taken without looking at the clock; the deadline matters only
        // when more data has to arrive.
        while (!socket_.canReadLine()) {
            if (reader.checkPartialLine(socket_.bytesAvailable()) == SmtpReplyReader::Step::Failed)
                return fail(reader.error());
            // The whole exchange has one deadline: a server trickling endless lines ends too.
            if (deadline_.hasExpired() || !socket_.waitForReadyRead(int(deadline_.remainingTime())))
                return fail(QStringLiteral("SMTP server response timeout."));
        }
        // The longest accepted line is 1000 bytes plus CRLF, 1002 in all, and so arrives whole. A
        // longer one comes back cut or over the limit, and addLine rejects either.
        switch (reader.addLine(socket_.readLine(maxSmtpReplyLineBytes + 3))) {
        case SmtpReplyReader::Step::Done:
            *code = reader.code();
            return true;
        case SmtpReplyReader::Step::Failed:
            return fail(reader.error());
        // Leaves only the switch; the outer loop goes on to the next line of the same reply.
        case SmtpReplyReader::Step::NeedMore:
            break;
        }
    }
}

// The match is exact: another code of the same class is a failure too.
bool SmtpSession::expectReply(int expectedCode)
{
    int code = 0;
    if (!readReply(&code))
        return false;
    if (code != expectedCode)
        return fail(QStringLiteral("Unexpected SMTP response code: %1").arg(code));
    return true;
}

bool SmtpSession::writeAll(const QByteArray& bytes)
{
    if (socket_.write(bytes) != bytes.size() || !socket_.waitForBytesWritten(options_.writeTimeoutMs))
        return fail(QStringLiteral("Failed to send SMTP command."));
    beginExchange();
    return true;
}

// The line must not contain CR or LF itself. The sender passes through singleLine, recipients are
// split on white space and credentials are base64.
bool SmtpSession::sendCommand(const QByteArray& line) { return writeAll(line + "\r\n"); }

bool SmtpSession::ehlo(const char* failureText)
{
    if (!sendCommand("EHLO " + clientName))
        return false;
    // Replies below 400 other than 250 are skipped and reading goes on under the same deadline. A
    // 502 ends it, and its number fills the "%1" of the failure text.
    for (;;) {
        int code = 0;
        if (!readReply(&code))
            return false;
        if (code == 250)
            return true;
        if (code >= 400)
            return fail(QString::fromLatin1(failureText).arg(code));
    }
}

bool SmtpSession::startTls()
{
    if (!sendCommand("STARTTLS") || !expectReply(220))
        return false;
    if (!QSslSocket::supportsSsl())
        return fail(QStringLiteral("TLS is not available on this connection."));
    // Anything the server sent before the handshake was not protected: never read it as a reply.
    socket_.readAll();
    socket_.startClientEncryption();
    if (!socket_.waitForEncrypted(options_.connectTimeoutMs))
        return fail(socket_.errorString());
    // What the server announced before the handshake no longer counts, so EHLO is said again on
    // the encrypted connection.
    return ehlo("SMTP EHLO after TLS failed with code %1.");
}

bool SmtpSession::authenticate(const EmailSettings& settings)
{
    if (settings.username.isEmpty())
        return true;
    // Credentials travel in the clear only when the user chose neither SSL nor TLS.
    if ((settings.useSsl || settings.useTls) && !socket_.isEncrypted())
        return fail(QStringLiteral("TLS is not available on this connection."));
    // The server asks for the user name and then the password with 334 each and accepts with 235.
    // The chain stops at the first other answer, so a refused user name means the password is not
    // sent.
    return sendCommand("AUTH LOGIN") && expectReply(334)
           && sendCommand(settings.username.toUtf8().toBase64()) && expectReply(334)
           && sendCommand(settings.password.toUtf8().toBase64()) && expectReply(235);
}

bool SmtpSession::negotiate(const EmailSettings& settings)
{
    if (!ehlo("SMTP EHLO failed with code %1."))
        return false;
    // TLS or SSL ticked on a plain start (SSL on ports 25 and 587) needs STARTTLS; with
    // implicit TLS the connection is already encrypted.
    if ((settings.useTls || settings.useSsl) && !socket_.isEncrypted() && !startTls())
        return false;
    // Comes after STARTTLS, so that the credentials travel over the encrypted connection when one
    // was asked for.
    return authenticate(settings);
}

bool SmtpSession::transaction(const EmailSettings& settings, const QString& subject, const QString& plainText,
                              const QString& html, const QList<EmailAttachment>& attachments)
{
    const QByteArray sender = envelopeSender(settings);
    QString displayName = singleLine(settings.senderName.trimmed());
    if (displayName.isEmpty())
        displayName = QStringLiteral("Kestrova");

    if (!sendCommand("MAIL FROM:<" + sender + ">") || !expectReply(250))
        return false;

    const QStringList to = splitRecipients(settings.recipient);
    const QStringList cc = splitRecipients(settings.cc);
    const QStringList bcc = splitRecipients(settings.bcc);
    // A recipient text such as ";" is not blank to sendSmtpMail but yields no address here.
    if (to.isEmpty())
        return fail(QStringLiteral("Recipient email is empty."));
    // One refused address ends the exchange before DATA, so nobody receives the message.
    for (const QStringList* list : {&to, &cc, &bcc}) {
        for (const QString& address : *list) {
            if (!sendCommand("RCPT TO:<" + address.toUtf8() + ">") || !expectReply(250))
                return false;
        }
    }
    if (!sendCommand("DATA") || !expectReply(354))
        return false;

    QByteArray message;
    message += "From: " + displayName.toUtf8() + " <" + sender + ">\r\n";
    message += "To: " + to.join(QStringLiteral(", ")).toUtf8() + "\r\n";
    // Bcc addresses appear in RCPT TO alone and get no header, or the other recipients would see
    // them.
    if (!cc.isEmpty())
        message += "Cc: " + cc.join(QStringLiteral(", ")).toUtf8() + "\r\n";
    message += "Subject: " + singleLine(subject).toUtf8() + "\r\n";
    message += "MIME-Version: 1.0\r\n";
    // Begins with the Content-Type line and brings the blank line that ends the headers, so no
    // header may be added after it.
    message += buildMessageContent(plainText, html, attachments);

    if (!writeAll(toSmtpData(message)) || !expectReply(250))
        return false;
    sendCommand("QUIT");   // the message is accepted; the farewell may fail without harm
    return true;
}
