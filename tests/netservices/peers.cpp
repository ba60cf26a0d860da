/*
 * Starts the servers that network tests talk to, as child processes on loopback: Python scripts,
 * and snmpd and chronyd from an unpacked package tree. A daemon start picks a free port, writes a
 * configuration into the peer's temporary folder, launches the program and probes it until it
 * answers. A Python peer chooses its own port and reports it on its first output line. Failures
 * come back as false with a text in *error, and the peer's destructor stops the process.
 */
#include "peers.h"

#include "support/filecontents.h"
#include "support/realsmtpserver.h"
#include "services/nas/snmpclient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

namespace {

QString peersRoot()
{
    return qEnvironmentVariable("KESTROVA_TEST_PEERS") + QStringLiteral("/root");
}

QString daemonPath(const QString& name)
{
    return peersRoot() + QStringLiteral("/usr/sbin/") + name;
}

// Asks the process to end and kills it if it is still there after 3 seconds, so a hanging peer
// delays the test by about 6 seconds at most. A process that never started or has already ended
// needs nothing.
void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

constexpr int kDaemonStartMs = RealSmtpServer::startWaitMs;

// True once the daemon answers a request on the port (or false after waitMs).
bool waitForUdpAnswer(quint16 port, const QByteArray& probe, int waitMs)
{
    // A datagram sent before the daemon listens is lost, so the probe is sent again in each round
    // of 100 ms; a waitMs of 5000 gives up to 50 probes. Any datagram that comes back counts,
    // whatever it holds.
    QUdpSocket socket;
    socket.bind(QHostAddress(QHostAddress::AnyIPv4), 0);
    for (int waited = 0; waited < waitMs; waited += 100) {
        socket.writeDatagram(probe, QHostAddress::LocalHost, port);
        if (socket.waitForReadyRead(100))
            return true;
    }
    return false;
}

} // namespace

// Both paths are set before openssl runs, so they are filled in even when the call fails.
bool makeLoopbackCertificate(const QString& folder, QString* certPath, QString* keyPath, QString* error)
{
    *certPath = QDir(folder).filePath(QStringLiteral("cert.pem"));
    *keyPath = QDir(folder).filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    // The address is also given as subjectAltName, where TLS clients look for an IP address.
    // -nodes leaves the key without a passphrase, and -batch keeps openssl from asking questions.
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                   *keyPath, "-out", *certPath, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                   "subjectAltName=IP:127.0.0.1", "-batch"});
    // A missing openssl ends here too, since waitForFinished returns false for a process that did
    // not start.
    if (openssl.waitForFinished(10000) && openssl.exitCode() == 0)
        return true;
    *error = QStringLiteral("openssl could not make the test certificate");
    return false;
}

// The certificate is self-signed, so the client has to be given that same certificate as trusted;
// it is returned in *trusted for this.
bool startHttpsFilePeer(const QString& folder, PythonPeer* peer, QList<QSslCertificate>* trusted, QString* error)
{
    QString cert;
    QString key;
    if (!makeLoopbackCertificate(folder, &cert, &key, error))
        return false;
    *trusted = QSslCertificate::fromPath(cert);
    const QDir dir(folder);
    dir.mkpath(QStringLiteral("site"));
    return peer->start(QStringLiteral(KESTROVA_SOURCE_DIR "/tests/netservices/file_peer.py"),
                       {dir.filePath(QStringLiteral("requests.jsonl")), dir.filePath(QStringLiteral("site")), cert, key},
                       error);
}

// Returns a port that is free on both IPv4 and IPv6 loopback, as snmpd is told to listen on both.
// If IPv4 yields 40001 but IPv6 has it in use, the next attempt takes a new one. Both sockets
// close on return, which releases the port for the daemon; 0 means that 20 attempts failed.
quint16 freeUdpPort()
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        QUdpSocket v4;
        QUdpSocket v6;
        if (!v4.bind(QHostAddress::LocalHost, 0))
            continue;
        const quint16 port = v4.localPort();
        if (v6.bind(QHostAddress::LocalHostIPv6, port))
            return port;
    }
    return 0;
}

PythonPeer::~PythonPeer()
{
    stop(process_);
}

bool PythonPeer::start(const QString& script, const QStringList& arguments, QString* error)
{
    // Errors of the script go straight to the test's own error output and cannot mix with the
    // start line.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(RealSmtpServer::python(), QStringList{script} + arguments);
    // Output may arrive in pieces, so one read is not enough: the loop goes on until a whole line
    // is there.
    while (!process_.canReadLine()) {
        if (!process_.waitForReadyRead(kDaemonStartMs)) {
            *error = QStringLiteral("%1 did not start: %2").arg(script, process_.errorString());
            return false;
        }
    }
    const QList<QByteArray> words = process_.readLine().trimmed().split(' ');
    // The line "PORT 40123" gives 40123. Any other shape, or a number that cannot be read, gives 0
    // and counts as a failed start.
    port = words.size() == 2 && words.at(0) == "PORT" ? quint16(words.at(1).toUInt()) : 0;
    if (port == 0)
        *error = QStringLiteral("unexpected start line of %1").arg(script);
    return port != 0;
}

DaemonPeer::~DaemonPeer()
{
    stop(process_);
}

bool DaemonPeer::available(const QString& name, QString* why)
{
    if (QFileInfo(daemonPath(name)).isExecutable())
        return true;
    *why = QStringLiteral("%1 not unpacked under %2 (scripts/fetch-test-peers.sh)").arg(name, peersRoot());
    return false;
}

bool DaemonPeer::launch(const QString& name, const QStringList& arguments, const QStringList& extraEnvironment,
                        QString* error)
{
    QStringList environment = QProcess::systemEnvironment() + extraEnvironment;
    // The tree is unpacked, not installed, so the loader has to be told where the daemon's
    // libraries are.
    environment << QStringLiteral("LD_LIBRARY_PATH=%1/usr/lib/x86_64-linux-gnu:%1/lib/x86_64-linux-gnu").arg(peersRoot());
    process_.setEnvironment(environment);
    // Puts the daemon's log and errors into one stream, which the start functions add to their
    // message when no answer comes.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(daemonPath(name), arguments);
    // This only shows that the process runs, not that it serves; the callers probe the port
    // afterwards.
    if (!process_.waitForStarted(kDaemonStartMs)) {
        *error = QStringLiteral("%1 did not start: %2").arg(name, process_.errorString());
        return false;
    }
    return true;
}

bool DaemonPeer::startSnmpd(const QString& community, const QString& sysDescr, QString* error)
{
    port = freeUdpPort();
    const QString config = dir_.filePath(QStringLiteral("snmpd.conf"));
    // arg() fills the lowest markers first: the port goes into every %1, then community and
    // description into %2 and %3.
    const QByteArray text = QStringLiteral("agentAddress udp:127.0.0.1:%1,udp6:[::1]:%1\n"
                                           "rocommunity %2 127.0.0.1\n"
                                           "rocommunity6 %2 ::1\n"
                                           "sysDescr %3\n")
                                .arg(port)
                                .arg(community, sysDescr)
                                .toUtf8();
    if (port == 0 || !testsupport::writeFile(config, text)) {
        *error = QStringLiteral("could not prepare snmpd");
        return false;
    }
    // State in the temporary folder; no MIB files needed for numeric requests.
    const QStringList environment = {QStringLiteral("SNMP_PERSISTENT_DIR=") + dir_.filePath(QStringLiteral("state")),
                                     QStringLiteral("MIBS="),
                                     QStringLiteral("MIBDIRS=") + dir_.filePath(QStringLiteral("no-mibs"))};
    // -C: only this configuration; -f: foreground; -Lo: log to standard output.
    if (!launch(QStringLiteral("snmpd"),
                {QStringLiteral("-f"), QStringLiteral("-C"), QStringLiteral("-c"), config, QStringLiteral("-Lo"),
                 QStringLiteral("-p"), dir_.filePath(QStringLiteral("snmpd.pid"))},
                environment, error))
        return false;
    // The probe uses the configured community, so an answer also shows that snmpd took this
    // configuration.
    if (!waitForUdpAnswer(port, buildSnmpSysDescrRequest(community), kDaemonStartMs)) {
        *error = QStringLiteral("snmpd did not answer: ") + QString::fromUtf8(process_.readAll());
        return false;
    }
    return true;
}

bool DaemonPeer::startChronyd(QString* error)
{
    port = freeUdpPort();
    const QString config = dir_.filePath(QStringLiteral("chrony.conf"));
    // "local stratum 8" lets chronyd serve time without a source of its own. The two cmd lines
    // close its command port and socket, which the test does not need.
    const QByteArray text = QStringLiteral("port %1\n"
                                           "bindaddress 127.0.0.1\n"
                                           "allow 127.0.0.1\n"
                                           "local stratum 8\n"
                                           "cmdport 0\n"
                                           "bindcmdaddress /\n"
                                           "pidfile %2/chronyd.pid\n"
                                           "driftfile %2/drift\n")
                                .arg(port)
                                .arg(dir_.path())
                                .toUtf8();
    if (port == 0 || !testsupport::writeFile(config, text)) {
        *error = QStringLiteral("could not prepare chronyd");
        return false;
    }
    // -d: foreground; -x: never adjust the clock; -U: no root check; -u root: no
    // account to drop to (the package's user is not created, nothing is installed).
    if (!launch(QStringLiteral("chronyd"),
                {QStringLiteral("-d"), QStringLiteral("-x"), QStringLiteral("-U"), QStringLiteral("-u"), QStringLiteral("root"),
                 QStringLiteral("-f"), config},
                {}, error))
        return false;
    // A minimal NTP request has 48 bytes. 0x1B is 00 011 011 in binary: no leap warning, version
    // 3, mode 3 for a client.
    QByteArray probe(48, '\0');
    probe[0] = 0x1B;
    if (!waitForUdpAnswer(port, probe, kDaemonStartMs)) {
        *error = QStringLiteral("chronyd did not answer: ") + QString::fromUtf8(process_.readAll());
        return false;
    }
    return true;
}
