#pragma once

#include "app/settings/emailsettings.h"
#include "services/email/emailbody.h"

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

// Waits and trust of one SMTP exchange. The defaults are the product's; tests
// shorten the waits and trust a throw-away certificate authority for that one call.
struct SmtpOptions {
    int connectTimeoutMs = 15000;   // TCP connection and each TLS handshake
    int replyTimeoutMs = 15000;     // each exchange: from a command (or the message) to the end of its replies
    int writeTimeoutMs = 5000;      // each wait for a command or the message to be written
    QList<QSslCertificate> extraCaCertificates;
};

// Sends one e-mail: plain text, an optional HTML alternative and optional ZIP
// attachments. Blocks the calling thread until the server accepted the message
// (true) or the exchange failed (false, with the reason in *error when given).
// Does not look at EmailSettings::enabled. Safe to call from several threads.
bool sendSmtpMail(const EmailSettings& settings, const QString& subject, const QString& plainText,
                  const QString& html, const QList<EmailAttachment>& attachments, QString* error = nullptr,
                  const SmtpOptions& options = {});

// True when the connection is encrypted from its first byte: "SSL" is ticked and
// the port is not 25 or 587, where SSL means STARTTLS, required.
bool usesImplicitTls(const EmailSettings& settings);

// The addresses of a recipient text: split on runs of ";", "," and white space, in order.
QStringList splitRecipients(const QString& text);
