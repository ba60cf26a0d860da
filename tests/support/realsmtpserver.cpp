/*
 * Creates a certificate with openssl, runs a Python SMTP server as a child process and learns its
 * ports from the first line it prints. start() has to succeed before the ports and certificates
 * mean anything. Messages come back as JSON files in a temporary mail folder, which messageCount()
 * counts and message() loads; the static helpers only take such a record apart.
 */
#include "support/realsmtpserver.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

RealSmtpServer::~RealSmtpServer()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        // Waits for the child to be gone before the temporary folder it uses is removed with the
        // members.
        process_.waitForFinished(3000);
    }
}

QString RealSmtpServer::python()
{
    // Debian's interpreter carries python3-aiosmtpd; another python3 first on PATH may not.
    const QString system = QStandardPaths::findExecutable("python3", {"/usr/bin"});
    return system.isEmpty() ? QStandardPaths::findExecutable("python3") : system;
}

namespace {

// 127.0.0.1 and the fall-back loopback addresses of the submission listener.
QString subjectAltNames()
{
    QString names = QStringLiteral("subjectAltName=IP:127.0.0.1");
    for (int n = 7; n < 15; ++n)
        names += QStringLiteral(",IP:127.0.58.%1").arg(n);
    return names;
}

} // namespace

bool RealSmtpServer::start(QString* error)
{
    const QString cert = dir_.filePath("cert.pem");
    const QString key = dir_.filePath("key.pem");
    QProcess openssl;
    // The key is written without a passphrase (-nodes) and openssl asks no questions (-batch),
    // since nobody is there to type.
    openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt",
                                                   "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out",
                                                   cert, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                                                   subjectAltNames(), "-batch"});
    // waitForFinished also returns false when openssl could not be started, so a missing program
    // ends in the same error.
    const bool made = openssl.waitForFinished(10000) && openssl.exitCode() == 0;
    caCertificates = QSslCertificate::fromPath(cert);
    if (!made || caCertificates.isEmpty()) {
        *error = "openssl could not make the test certificate";
        return false;
    }
    QDir(dir_.path()).mkdir("mail");
    // Errors of the child show up in the test's own output, while its standard output stays
    // readable here for the start line.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(python(), {QStringLiteral(KESTROVA_SOURCE_DIR "/tests/support/smtp_server.py"), cert, key,
                              dir_.filePath("mail"), user, password});
    // The line may arrive in pieces; each piece restarts the wait.
    while (!process_.canReadLine()) {
        if (!process_.waitForReadyRead(startWaitMs)) {
            *error = "the SMTP test server did not start: " + process_.errorString();
            return false;
        }
    }
    const QList<QByteArray> words = process_.readLine().trimmed().split(' ');
    if (words.size() != 5 || words.at(0) != "PORTS") {
        *error = "unexpected start line of the SMTP test server";
        return false;
    }
    startTlsPort = quint16(words.at(1).toUInt());
    implicitTlsPort = quint16(words.at(2).toUInt());
    submissionHost = QString::fromLatin1(words.at(3));
    submissionPort = quint16(words.at(4).toUInt());
    return true;
}

int RealSmtpServer::messageCount() const
{
    return int(QDir(dir_.filePath("mail")).entryList({"msg-*.json"}, QDir::Files).size());
}

QJsonObject RealSmtpServer::message(int n) const
{
    // A missing file or invalid JSON gives an empty object, so a test should check messageCount()
    // first.
    QFile file(dir_.filePath(QStringLiteral("mail/msg-%1.json").arg(n)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QStringList RealSmtpServer::headerValues(const QJsonObject& message, const QString& name)
{
    QStringList values;
    // Headers are stored as [name, value] pairs, so repeated ones are all kept, in order.
    for (const QJsonValue& pair : message.value("headers").toArray()) {
        if (pair.toArray().at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
            values << pair.toArray().at(1).toString();
    }
    return values;
}

QList<QJsonObject> RealSmtpServer::parts(const QJsonObject& message)
{
    QList<QJsonObject> out;
    for (const QJsonValue& part : message.value("parts").toArray())
        out << part.toObject();
    return out;
}

QByteArray RealSmtpServer::payload(const QJsonObject& part)
{
    return QByteArray::fromBase64(part.value("payload").toString().toLatin1());
}
