#pragma once

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace shelltest {

// The program's own home for one run: settings, data and runtime folders and a
// single-instance name of its own, the simulated drives, no start-up update check,
// and the status server on a free loopback port.
class ProgramHome {
public:
    ProgramHome()
    {
        QTcpServer probe;
        port = probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : quint16(47632);
        probe.close();
        QDir(dir.path()).mkpath(QStringLiteral("config/Tolvane"));
        QDir(dir.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(dir.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile config(dir.filePath(QStringLiteral("config/Tolvane/Tolvane.conf")));
        if (config.open(QIODevice::WriteOnly))
            config.write(QStringLiteral("[update]\ncheckOnStartup=false\n\n[webstatus]\nenabled=true\nport=%1\n")
                             .arg(port)
                             .toUtf8());
        environment = QProcessEnvironment::systemEnvironment();
        const QList<QPair<QString, QString>> values = {
            {QStringLiteral("HOME"), dir.path()},
            {QStringLiteral("TMPDIR"), dir.path()},
            {QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config"))},
            {QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data"))},
            {QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run"))},
            {QStringLiteral("USERNAME"), QStringLiteral("kestrova-run-%1").arg(port)},
            {QStringLiteral("KESTROVA_PLATFORM"), QStringLiteral("sim")}};
        for (const auto& [name, value] : values)
            environment.insert(name, value);
        environment.remove(QStringLiteral("KESTROVA_SERVICE_CHILD"));
    }

    QString dataFolder() const { return dir.filePath(QStringLiteral("data/Tolvane/Tolvane")); }
    QString databasePath() const { return dataFolder() + QStringLiteral("/kestrova.db"); }

    void start(QProcess& process, const QStringList& arguments) const
    {
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(KESTROVA_EXECUTABLE), arguments);
    }

    // The body of a GET on the status server; empty when it does not answer.
    QByteArray get(const QString& path) const
    {
        QNetworkAccessManager manager;
        QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path))));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
        delete reply;
        return body;
    }

    // The status document once the first monitoring cycle has ended (it then names
    // the time of that scan); an empty object before.
    QJsonObject statusAfterFirstCycle() const
    {
        const QJsonObject status = QJsonDocument::fromJson(get(QStringLiteral("/status.json"))).object();
        return status.contains(QLatin1String("lastScanAt")) ? status : QJsonObject();
    }

    QTemporaryDir dir;
    quint16 port = 0;
    QProcessEnvironment environment;
};

} // namespace shelltest
