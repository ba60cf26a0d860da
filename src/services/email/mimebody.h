#pragma once

#include "services/email/emailbody.h"

#include <QByteArray>
#include <QList>
#include <QString>

// MIME assembly of an outgoing e-mail. Every line ends with CRLF.

// Appends one part: delimiter line, part headers, the blank line, the content.
void appendMimePart(QByteArray& body, const QByteArray& boundary, const QByteArray& headers,
                    const QByteArray& content);

// The multipart body with its own Content-Type header line and blank line: text
// with an HTML alternative, plus one base64 part per attachment that can be read.
QByteArray buildMimeBody(const QString& plainText, const QString& html, const QList<EmailAttachment>& attachments);

// Everything after the "MIME-Version" header line: a single text/plain part when there is
// neither HTML nor an attachment, else the bytes of buildMimeBody.
QByteArray buildMessageContent(const QString& plainText, const QString& html,
                               const QList<EmailAttachment>& attachments);

// A header value or envelope address on one line: every run of CR and LF becomes a blank,
// so text from the settings can never start another header or SMTP command.
QString singleLine(const QString& text);

// The DATA payload: bare LF made CRLF, lines beginning with "." given one more ".",
// and the terminating "." line appended.
QByteArray toSmtpData(const QByteArray& message);
