#include "services/email/smtpclient.h"

#include "services/email/smtpreply.h"
#include "services/email/smtpsession.h"

#include <QNetworkProxy>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QSslSocket>

QStringList splitRecipients(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[;,\\s]+"));
    QStringList addresses;
    for (const QString& part : text.split(separators, Qt::SkipEmptyParts)) {
        const QString address = part.trimmed();
        if (!address.isEmpty())
            addresses << address;
    }
    return addresses;
}

bool usesImplicitTls(const EmailSettings& settings)
{
    // Submission (587) and relay (25) servers speak STARTTLS: there "SSL" asks for
    // an encrypted session through STARTTLS (required) rather than a TLS handshake
    // the server would not answer.
    return settings.useSsl && settings.smtpPort != 25 && settings.smtpPort != 587;
}

bool sendSmtpMail(const EmailSettings& settings, const QString& subject, const QString& plainText,
                  const QString& html, const QList<EmailAttachment>& attachments, QString* error,
                  const SmtpOptions& options)
{
    auto failWith = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    const QString host = settings.smtpHost.trimmed();
    if (host.isEmpty())
        return failWith(QStringLiteral("SMTP host is empty."));
    if (settings.recipient.trimmed().isEmpty())
        return failWith(QStringLiteral("Recipient email is empty."));

    QSslSocket socket;
    // Straight to the mail server: a web proxy of the environment (http_proxy, which Qt
    // would otherwise apply to every socket) neither carries nor may see e-mail.
    socket.setProxy(QNetworkProxy::NoProxy);
    // What a hostile server sends ahead of our reading stays bounded (replies are bounded too).
    socket.setReadBufferSize(maxSmtpReplyBytes);
    if (!options.extraCaCertificates.isEmpty()) {
        QSslConfiguration tls = socket.sslConfiguration();
        tls.addCaCertificates(options.extraCaCertificates);
        socket.setSslConfiguration(tls);
    }
    const auto port = quint16(settings.smtpPort);
    if (usesImplicitTls(settings)) {
        // Implicit TLS (the usual port 465 form): encrypted from the first byte.
        socket.connectToHostEncrypted(host, port);
        if (!socket.waitForEncrypted(options.connectTimeoutMs))
            return failWith(socket.errorString());
    } else {
        socket.connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
        if (!socket.waitForConnected(options.connectTimeoutMs))
            return failWith(socket.errorString());
    }

    SmtpSession session(socket, options);
    if (!session.expectReply(220) || !session.negotiate(settings)
        || !session.transaction(settings, subject, plainText, html, attachments)) {
        socket.abort();
        return failWith(session.error());
    }
    socket.disconnectFromHost();
    return true;
}
