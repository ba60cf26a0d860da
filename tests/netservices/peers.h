#pragma once

#include <QList>
#include <QProcess>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Loopback peers the network-service tests start and stop themselves.

// A Python script that prints "PORT <n>" once it listens on 127.0.0.1.
class PythonPeer {
public:
    ~PythonPeer();
    bool start(const QString& script, const QStringList& arguments, QString* error);
    quint16 port = 0;
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port); }

private:
    QProcess process_;
};

// A daemon unpacked by scripts/fetch-test-peers.sh, run from the build folder with
// its state in a temporary folder.
class DaemonPeer {
public:
    ~DaemonPeer();
    // Whether the daemon's binary is there (the fetch step needs the Debian mirror).
    static bool available(const QString& name, QString* why);

    // snmpd on 127.0.0.1 and ::1 (one port), answering the community with sysDescr.
    bool startSnmpd(const QString& community, const QString& sysDescr, QString* error);
    // chronyd serving its own clock as stratum 8 on 127.0.0.1, never touching the clock.
    bool startChronyd(QString* error);

    quint16 port = 0;

private:
    bool launch(const QString& name, const QStringList& arguments, const QStringList& extraEnvironment,
                QString* error);
    QTemporaryDir dir_;
    QProcess process_;
};

// A throw-away certificate for 127.0.0.1 made by openssl in folder (cert.pem, key.pem).
bool makeLoopbackCertificate(const QString& folder, QString* certPath, QString* keyPath, QString* error);

// file_peer.py serving the files under folder/site over TLS with a throw-away
// certificate (in *trusted), its requests logged to folder/requests.jsonl.
bool startHttpsFilePeer(const QString& folder, PythonPeer* peer, QList<QSslCertificate>* trusted, QString* error);

// A UDP port free on both 127.0.0.1 and ::1 at the time of asking.
quint16 freeUdpPort();
