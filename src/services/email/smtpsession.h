#pragma once

#include "app/settings/emailsettings.h"
#include "services/email/emailbody.h"
#include "services/email/smtpclient.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QString>

class QSslSocket;

// The steps of one SMTP exchange on a connected socket. Each step returns false
// with the reason in the session's error text; the caller then drops the connection.
class SmtpSession {
public:
    // The first exchange, the server's greeting, starts now.
    SmtpSession(QSslSocket& socket, const SmtpOptions& options) : socket_(socket), options_(options) { beginExchange(); }

    // Reads one reply (every line but the last has "-" after its code) and gives its code.
    // An over-long line or reply is invalid; every reply of one exchange (a command or the
    // message and what the server answers to it) must arrive within the reply time-out.
    bool readReply(int* code);
    bool expectReply(int expectedCode);
    bool sendCommand(const QByteArray& line);   // appends CRLF
    bool negotiate(const EmailSettings& settings);
    bool transaction(const EmailSettings& settings, const QString& subject, const QString& plainText,
                     const QString& html, const QList<EmailAttachment>& attachments);

    const QString& error() const { return error_; }

private:
    bool fail(const QString& text);
    void beginExchange();
    bool writeAll(const QByteArray& bytes);
    bool ehlo(const char* failureText);
    bool startTls();
    bool authenticate(const EmailSettings& settings);

    QSslSocket& socket_;
    const SmtpOptions& options_;
    QString error_;
    QDeadlineTimer deadline_;
};
