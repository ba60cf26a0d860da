#pragma once

#include "app/settings/emailsettings.h"
#include "services/email/emailbody.h"
#include "services/email/smtpclient.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QSslSocket;

// The steps of one SMTP exchange on a connected socket. Each step returns false
// with the reason in the session's error text; the caller then drops the connection.
class SmtpSession {
public:
    SmtpSession(QSslSocket& socket, const SmtpOptions& options) : socket_(socket), options_(options) {}

    // Reads one reply (every line but the last has "-" after its code) and gives its code.
    bool readReply(int* code);
    bool expectReply(int expectedCode);
    bool sendCommand(const QByteArray& line);   // appends CRLF
    bool negotiate(const EmailSettings& settings);
    bool transaction(const EmailSettings& settings, const QString& subject, const QString& plainText,
                     const QString& html, const QList<EmailAttachment>& attachments);

    const QString& error() const { return error_; }

private:
    bool fail(const QString& text);
    bool writeAll(const QByteArray& bytes);
    bool ehlo(const char* failureText);
    bool startTls();
    bool authenticate(const EmailSettings& settings);

    QSslSocket& socket_;
    const SmtpOptions& options_;
    QString error_;
};
