#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QSslCertificate>
#include <QStringList>
#include <QTemporaryDir>

// The aiosmtpd server of smtp_server.py on 127.0.0.1, with a throw-away certificate
// made by openssl for this run and trusted only by the tests that pass caCertificates.
class RealSmtpServer {
public:
    ~RealSmtpServer();
    bool start(QString* error);

    quint16 startTlsPort = 0;   // plain start, STARTTLS offered
    quint16 implicitTlsPort = 0;
    // The submission port 587 (STARTTLS required, no login before it): 0 when it could
    // not be bound (it needs root; CI runs as root).
    QString submissionHost;
    quint16 submissionPort = 0;
    QList<QSslCertificate> caCertificates;
    static constexpr const char* user = "alice";
    static constexpr const char* password = "s3cret";

    int messageCount() const;
    // The record of the n-th accepted message (1-based).
    QJsonObject message(int n) const;

    // Reading a message record: the values of one header (name in any letter
    // case), the leaf MIME parts in order, and a part's decoded payload.
    static QStringList headerValues(const QJsonObject& message, const QString& name);
    static QList<QJsonObject> parts(const QJsonObject& message);
    static QByteArray payload(const QJsonObject& part);

    static QString python();

    // How long a test peer (this server, the daemons, the Python peers) may take to
    // start: a busy machine can need many seconds. Each wait ends at the peer's first
    // answer, so the bound only matters when it never answers.
    static constexpr int startWaitMs = 60000;

private:
    QTemporaryDir dir_;
    QProcess process_;
};

// In a test function: start the server or skip the test with the reason it could not start.
#define START_REAL_SMTP_OR_SKIP(server)                                                            \
    do {                                                                                           \
        QString startError_;                                                                       \
        if (!(server).start(&startError_))                                                         \
            QSKIP(qPrintable(startError_));                                                        \
    } while (false)
