#include "peers.h"
#include "services/nas/nasclient.h"
#include "services/nas/nashttp.h"
#include "services/nas/nastiming.h"
#include "services/nas/nasweb.h"
#include "support/testregistry.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QUdpSocket>

namespace {

// A password that needs every kind of URL escaping.
const QString nasPassword = QStringLiteral("p@ss w:rd&x+%#");

// What parseQnapDiskList makes of one answer.
struct QnapDiskList {
    bool ok = false;
    int diskCount = -1;
    int problems = -1;
    QString summary;
    QList<NasDiskEntry> disks;
};

QnapDiskList parseQnap(const QByteArray& json)
{
    QnapDiskList list;
    list.ok = parseQnapDiskList(json, &list.diskCount, &list.problems, &list.summary, &list.disks);
    return list;
}

struct LoggedRequest {
    QString path;
    QList<QPair<QString, QString>> query;
    QString agent;
};

QList<LoggedRequest> readRequestLog(const QString& path)
{
    QList<LoggedRequest> requests;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return requests;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        LoggedRequest request;
        request.path = object.value("path").toString();
        request.agent = object.value("agent").toString();
        for (const QJsonValue& pair : object.value("query").toArray())
            request.query << qMakePair(pair.toArray().at(0).toString(), pair.toArray().at(1).toString());
        requests << request;
    }
    return requests;
}

using Query = QList<QPair<QString, QString>>;

} // namespace

class NasClientTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    PythonPeer peer_;
    QString peerError_;
    QString logPath_;

    void requirePeer()
    {
        if (peer_.port == 0)
            QSKIP(qPrintable("NAS peer unavailable: " + peerError_));
        QFile::remove(logPath_);
    }
    QList<LoggedRequest> requests() const { return readRequestLog(logPath_); }
    // The paths whose connection the client closed while the peer was still sending.
    QStringList closedPaths() const
    {
        QStringList paths;
        QFile file(logPath_);
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : file.readAll().split('\n')) {
                const QJsonObject entry = QJsonDocument::fromJson(line).object();
                if (entry.contains("closed"))
                    paths << entry.value("closed").toString();
            }
        }
        return paths;
    }
    QString url(const QString& basePath) const { return peer_.baseUrl() + basePath; }

private Q_SLOTS:
    void initTestCase()
    {
        logPath_ = dir_.filePath("requests.jsonl");
        peer_.start(QStringLiteral(KESTROVA_SOURCE_DIR "/tests/netservices/nas_peer.py"), {logPath_, nasPassword},
                    &peerError_);
    }

    void parsesHostLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("community");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");

        QTest::newRow("snmp two fields") << " Rack | 192.0.2.7 " << true << 0 << "Rack" << "192.0.2.7" << "public" << "" << "";
        QTest::newRow("snmp unnamed") << "|2001:db8::5|ro-secret" << true << 0 << "2001:db8::5" << "2001:db8::5"
                                      << "ro-secret" << "" << "";
        QTest::newRow("synology") << "Box|SYNOLOGY| https://nas.example:5001/ |admin| pw " << true << 1 << "Box"
                                  << "nas.example" << "" << "admin" << "pw";
        QTest::newRow("qnap unnamed") << "|qnap|http://10.0.0.9:8080|root|" << true << 2 << "10.0.0.9"
                                      << "10.0.0.9" << "" << "root" << "";
        QTest::newRow("synology with four fields is snmp")
            << "Old|synology|http://h|u" << true << 0 << "Old" << "synology" << "http://h" << "" << "";
        QTest::newRow("web entry without user") << "X|qnap|http://h| |pw" << false << 0 << "" << "" << "" << "" << "";
        QTest::newRow("web entry with invalid url") << "X|synology|http://[bad|u|pw" << false << 0 << "" << "" << ""
                                                    << "" << "";
        QTest::newRow("one field") << "lonely" << false << 0 << "" << "" << "" << "" << "";
        QTest::newRow("comment") << "# a|192.0.2.1" << false << 0 << "" << "" << "" << "" << "";
        QTest::newRow("empty host") << "name| |c" << false << 0 << "" << "" << "" << "" << "";
    }

    void parsesHostLines()
    {
        QFETCH(QString, line);
        QFETCH(bool, accepted);
        const QList<NasHostEntry> entries = parseNasHosts({QString(), line, QStringLiteral("   ")});
        QCOMPARE(entries.size(), accepted ? 1 : 0);
        if (!accepted)
            return;
        const NasHostEntry& entry = entries.first();
        QTEST(int(entry.kind), "kind");
        QTEST(entry.name, "name");
        QTEST(entry.host, "host");
        QTEST(entry.community, "community");
        QTEST(entry.user, "user");
        QTEST(entry.password, "password");
    }

    void buildsRequestUrlsFromTheBase_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bare host") << "http://h:5000" << "http://h:5000/webapi/auth.cgi?a=1&b=x%20y";
        QTest::newRow("path kept") << "http://h/dsm" << "http://h/dsm/webapi/auth.cgi?a=1&b=x%20y";
        QTest::newRow("trailing slash") << "http://h/dsm/" << "http://h/dsm/webapi/auth.cgi?a=1&b=x%20y";
        QTest::newRow("query dropped") << "http://h/dsm?old=1#f" << "http://h/dsm/webapi/auth.cgi?a=1&b=x%20y#f";
    }

    void buildsRequestUrlsFromTheBase()
    {
        QFETCH(QString, base);
        QFETCH(QString, expected);
        const QUrl url = buildSynologyApiUrl(QUrl(base), "auth.cgi", {{"a", "1"}, {"b", "x y"}});
        QCOMPARE(url.toString(QUrl::FullyEncoded), expected);
    }

    void pollsSynologyWithTheDocumentedRequests()
    {
        requirePeer();
        const QList<NasHostEntry> entries =
            parseNasHosts({QStringLiteral("DS|synology|%1|admin|%2").arg(url("/dsm?drop=me"), nasPassword)});
        QCOMPARE(entries.size(), 1);
        NasSnapshot snapshot;
        QString error;
        QVERIFY2(pollNasHost(entries.first(), &snapshot, &error), qPrintable(error));

        const QList<LoggedRequest> sent = requests();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).path, QStringLiteral("/dsm/webapi/auth.cgi"));
        QCOMPARE(sent.at(0).query, (Query{{"api", "SYNO.API.Auth"}, {"method", "login"}, {"version", "6"},
                                          {"account", "admin"}, {"passwd", nasPassword}, {"session", "Kestrova"},
                                          {"format", "sid"}}));
        QCOMPARE(sent.at(1).path, QStringLiteral("/dsm/webapi/entry.cgi"));
        QCOMPARE(sent.at(1).query, (Query{{"api", "SYNO.Storage.CGI"}, {"method", "load_info"}, {"version", "1"},
                                          {"_sid", "dsm-sid-7"}}));
        QCOMPARE(sent.at(0).agent, QStringLiteral("Kestrova-NAS/1.0"));

        QVERIFY(snapshot.online);
        QCOMPARE(snapshot.name, QStringLiteral("DS"));
        QCOMPARE(snapshot.host, QStringLiteral("127.0.0.1"));
        QVERIFY(snapshot.polledAt.isValid());
        QCOMPARE(snapshot.sourceLabel, QStringLiteral("Synology DSM"));
        QCOMPARE(snapshot.diskCount, 4);
        QCOMPARE(snapshot.problemCount, 1);
        QCOMPARE(snapshot.summary, QStringLiteral("Storage load_info: 4 disk(s), 1 non-normal"));
        QCOMPARE(snapshot.disks.size(), 4);
        const auto disk = [&](int i) {
            const NasDiskEntry& d = snapshot.disks.at(i);
            return QStringList{d.slot, d.model, d.status, QString::number(d.temperatureC)};
        };
        QCOMPARE(disk(0), (QStringList{"sata1", "WD Red 4TB", "normal", "35"}));
        QCOMPARE(disk(1), (QStringList{"sata2", "ST4000VN008", "unknown", "41"}));
        QCOMPARE(disk(2), (QStringList{"sata3", "HGST", "crashed", "-1"}));
        QCOMPARE(disk(3), (QStringList{"sata4", "IronWolf", "VERIFIED", "40"}));
    }

    void reportsSynologyRefusalsByCode()
    {
        requirePeer();
        NasSnapshot snapshot;
        QString error;
        QVERIFY(!pollSynology(QUrl(url("/dsm")), "admin", "wrong", &snapshot, &error));
        QCOMPARE(error, QStringLiteral("Synology error 400"));
        QVERIFY(!snapshot.online);
        QVERIFY(!pollSynology(QUrl(url("/dsm")), "admin", "wrong", nullptr, &error));
        QCOMPARE(error, QStringLiteral("Missing snapshot output."));
    }

    void pollsQnapOnEitherDiskListPath_data()
    {
        QTest::addColumn<QString>("basePath");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<int>("diskCount");
        const QString login = "/cgi-bin/authLogin.cgi";
        const QString first = "/cgi-bin/qpkg/SystemPortStatus/api/disk/disk_list";
        const QString second = "/cgi-bin/qpkg/SystemPortStatus/cgi/disk/disk_list.cgi";
        QTest::newRow("first path") << "/newfw" << QStringList{"/newfw" + login, "/newfw" + first} << 2;
        QTest::newRow("second path") << "/oldfw"
                                     << QStringList{"/oldfw" + login, "/oldfw" + first, "/oldfw" + second} << 2;
        QTest::newRow("no disk list") << "/nofw" << QStringList{"/nofw" + login, "/nofw" + first, "/nofw" + second}
                                      << -1;
    }

    void pollsQnapOnEitherDiskListPath()
    {
        requirePeer();
        QFETCH(QString, basePath);
        QFETCH(QStringList, paths);
        QFETCH(int, diskCount);
        NasSnapshot snapshot;
        QString error;
        QVERIFY2(pollQnap(QUrl(url(basePath)), "admin", nasPassword, &snapshot, &error), qPrintable(error));
        const QList<LoggedRequest> sent = requests();
        QStringList sentPaths;
        for (const LoggedRequest& request : sent)
            sentPaths << request.path;
        QCOMPARE(sentPaths, paths);
        QCOMPARE(sent.at(0).query, (Query{{"user", "admin"}, {"pwd", nasPassword}}));
        for (qsizetype i = 1; i < sent.size(); ++i)
            QCOMPARE(sent.at(i).query, (Query{{"sid", "qts-sid-9"}}));

        QVERIFY(snapshot.online);
        QCOMPARE(snapshot.sourceLabel, QStringLiteral("QNAP QTS"));
        QCOMPARE(snapshot.diskCount, diskCount);
        if (diskCount < 0) {
            QCOMPARE(snapshot.problemCount, 0);
            QCOMPARE(snapshot.summary,
                     QStringLiteral("Login OK; this firmware offers no disk_list API, so there are no per-disk details."));
            return;
        }
        QCOMPARE(snapshot.problemCount, 1);
        QCOMPARE(snapshot.summary, QStringLiteral("disk_list: 2 disk(s), 1 with warning/fail status"));
        QCOMPARE(snapshot.disks.at(0).slot, QStringLiteral("1"));
        QCOMPARE(snapshot.disks.at(0).model, QStringLiteral("WD40EFRX"));
        QCOMPARE(snapshot.disks.at(0).status, QStringLiteral("WARNING"));
        QCOMPARE(snapshot.disks.at(0).temperatureC, 38);
        QCOMPARE(snapshot.disks.at(1).status, QStringLiteral("Good"));
        QCOMPARE(snapshot.disks.at(1).temperatureC, -1);
    }

    void refusesAQnapLoginThatAsksForTwoStepVerification()
    {
        requirePeer();
        NasSnapshot snapshot;
        QString error;
        QVERIFY(!pollQnap(QUrl(url("/newfw")), "admin", "wrong", &snapshot, &error));
        QCOMPARE(error, QStringLiteral("QNAP login failed (check URL, user, and HTTPS)."));
        QVERIFY(!snapshot.online);
    }

    void readsQnapLoginValues_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("passed");
        QTest::addColumn<QString>("sid");
        QTest::newRow("plain xml") << "<QDocRoot><authPassed>1</authPassed><authSid> abc </authSid></QDocRoot>" << true << "abc";
        QTest::newRow("cdata xml") << "<authPassed><![CDATA[1]]></authPassed><AUTHSID><![CDATA[s1]]></AUTHSID>" << true
                                   << "s1";
        QTest::newRow("json") << R"({"authPassed": 1, "authSid" : "j-9"})" << true << "j-9";
        QTest::newRow("refused with other ones")
            << R"(<authPassed>0</authPassed><need_2sv>1</need_2sv><x>"1"</x>)" << false << "";
        QTest::newRow("json refused") << R"({"authPassed":"0","need_2sv":"1"})" << false << "";
        QTest::newRow("json sid is case sensitive") << R"({"authsid":"x"})" << false << "";
    }

    void readsQnapLoginValues()
    {
        QFETCH(QString, reply);
        QTEST(qnapLoginPassed(reply), "passed");
        QTEST(extractQnapAuthSid(reply), "sid");
    }

    // "temperature" is taken without a range test, but only what an int can hold.
    void readsSynologyTemperatures_data()
    {
        QTest::addColumn<QByteArray>("disk");
        QTest::addColumn<int>("temperature");
        QTest::newRow("temp") << QByteArray(R"("temp":35)") << 35;
        QTest::newRow("temp out of range") << QByteArray(R"("temp":250,"temperature":41)") << 41;
        QTest::newRow("temperature unchecked") << QByteArray(R"("temp":-51,"temperature":-300)") << -300;
        QTest::newRow("temperature past an int") << QByteArray(R"("temp":250,"temperature":1e300)") << -1;
        QTest::newRow("neither") << QByteArray(R"("temp":"35")") << -1;
    }
    void readsSynologyTemperatures()
    {
        QFETCH(QByteArray, disk);
        NasSnapshot snapshot;
        QVERIFY(parseSynologyStorage(R"({"success":true,"data":{"disks":[{"id":"s1","status":"normal",)" + disk + "}]}}",
                                     &snapshot));
        QCOMPARE(snapshot.disks.size(), 1);
        QTEST(snapshot.disks.first().temperatureC, "temperature");
    }

    void readsQnapDiskListShapes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("count");
        QTest::newRow("data array") << QByteArray(R"({"data":[{"id":"1"}]})") << 1;
        QTest::newRow("diskList") << QByteArray(R"({"data":[],"diskList":[{"id":"1"},{"id":"2"}]})") << 2;
        QTest::newRow("data.disks") << QByteArray(R"({"data":{"disks":[{"slot":"3"}]}})") << 1;
        QTest::newRow("data.disk_list") << QByteArray(R"({"data":{"disks":[],"disk_list":[{},{},{}]}})") << 3;
        QTest::newRow("no array") << QByteArray(R"({"data":{}})") << -1;
        QTest::newRow("not json") << QByteArray("<html/>") << -1;
    }

    void readsQnapDiskListShapes()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, count);
        const QnapDiskList list = parseQnap(json);
        QCOMPARE(list.ok, count >= 0);
        if (count >= 0) {
            QCOMPARE(list.diskCount, count);
            QCOMPARE(list.disks.size(), count);
        }
    }

    // A QNAP disk is a problem disk when its status text, lower-cased, contains
    // "warning", "error", "fail" or "critical"; the text is "health", else
    // "hd_status", else "status".
    void countsQnapProblemDisks_data()
    {
        QTest::addColumn<QByteArray>("disk");
        QTest::addColumn<int>("problems");
        QTest::addColumn<QString>("status");
        QTest::newRow("warning") << QByteArray(R"({"health":"Warning"})") << 1 << "Warning";
        QTest::newRow("error") << QByteArray(R"({"health":"SMART ERROR"})") << 1 << "SMART ERROR";
        QTest::newRow("fail") << QByteArray(R"({"health":"Failed"})") << 1 << "Failed";
        QTest::newRow("critical") << QByteArray(R"({"health":"critical"})") << 1 << "critical";
        QTest::newRow("good") << QByteArray(R"({"health":"Good"})") << 0 << "Good";
        QTest::newRow("hd_status before status") << QByteArray(R"({"health":"","hd_status":"fail","status":"ok"})") << 1
                                                 << "fail";
        QTest::newRow("status last") << QByteArray(R"({"status":"normal"})") << 0 << "normal";
        QTest::newRow("no status") << QByteArray("{}") << 0 << "unknown";
    }
    void countsQnapProblemDisks()
    {
        QFETCH(QByteArray, disk);
        QFETCH(int, problems);
        QFETCH(QString, status);
        const QnapDiskList list = parseQnap(R"({"data":[{"id":"1"},)" + disk + "]}");
        QVERIFY(list.ok);
        QCOMPARE(list.problems, problems);
        QCOMPARE(list.disks.at(1).status, status);
        QCOMPARE(list.summary, QStringLiteral("disk_list: 2 disk(s), %1 with warning/fail status").arg(problems));
    }

    void failsOnServerErrorsWithoutShowingSecrets_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("synology") << 1;
        QTest::newRow("qnap") << 2;
    }

    void failsOnServerErrorsWithoutShowingSecrets()
    {
        requirePeer();
        QFETCH(int, kind);
        NasHostEntry entry;
        entry.kind = NasHostKind(kind);
        entry.url = QUrl(url("/err500"));
        entry.user = "admin";
        entry.password = nasPassword;
        NasSnapshot snapshot;
        QString error;
        QVERIFY(!pollNasHost(entry, &snapshot, &error));
        QVERIFY2(error.contains("Internal Server Error") || error.contains("500"), qPrintable(error));
        for (const QString& form : {nasPassword, QString::fromLatin1(QUrl::toPercentEncoding(nasPassword)),
                                    QStringLiteral("w:rd"), QStringLiteral("p@ss")})
            QVERIFY2(!error.contains(form), qPrintable(error));
    }

    // Within the wait and one second, whatever the box sends; a box that keeps talking
    // sees the connection closed.
    void givesUpOnHostileBoxes_data()
    {
        QTest::addColumn<QString>("basePath");
        QTest::addColumn<int>("waitMs");
        QTest::addColumn<QString>("error"); // empty: any failure text
        QTest::newRow("never answers") << "/hang" << 600 << "HTTP timeout.";
        QTest::newRow("endless header lines") << "/endless-head" << NasClientTiming().waitMs << "";
        QTest::newRow("header lines trickled") << "/slow-head" << 600 << "HTTP timeout.";
    }
    void givesUpOnHostileBoxes()
    {
        requirePeer();
        QFETCH(QString, basePath);
        QFETCH(int, waitMs);
        QFETCH(QString, error);
        const NasClientTimingOverride wait({161, waitMs});
        QString failure;
        QElapsedTimer timer;
        timer.start();
        QVERIFY(nasHttpGet(QUrl(url(basePath + "/x?passwd=" + nasPassword)), &failure).isEmpty());
        QVERIFY2(timer.elapsed() < waitMs + 1000, qPrintable(QString::number(timer.elapsed())));
        if (error.isEmpty())
            QVERIFY(!failure.isEmpty() && !failure.contains(nasPassword));
        else
            QCOMPARE(failure, error);
        if (basePath != QLatin1String("/hang"))
            QTRY_VERIFY(closedPaths().contains(basePath + "/x"));
    }

    void capsTheAnswerSize_data()
    {
        QTest::addColumn<QString>("basePath");
        QTest::addColumn<QString>("error");
        QTest::newRow("at the cap") << QString("/sized-%1").arg(maxNasAnswerBytes) << QString();
        QTest::newRow("one byte over") << QString("/sized-%1").arg(maxNasAnswerBytes + 1) << "HTTP response too large.";
        QTest::newRow("chunked, 64 MiB") << "/endless" << "HTTP response too large.";
    }
    void capsTheAnswerSize()
    {
        requirePeer();
        QFETCH(QString, basePath);
        QFETCH(QString, error);
        QString sid;
        QString failure;
        QCOMPARE(synologyLogin(QUrl(url(basePath)), "admin", nasPassword, &sid, &failure), error.isEmpty());
        QCOMPARE(failure, error);
        QCOMPARE(sid, error.isEmpty() ? QStringLiteral("dsm-sid-7") : QString());
    }

    void refusesOtherSchemes()
    {
        QString error;
        QVERIFY(nasHttpGet(QUrl("file:///etc/hostname"), &error).isEmpty());
        QCOMPARE(error, QStringLiteral("Only http and https NAS URLs are supported."));
    }
};

KESTROVA_TEST_CLASS(NasClientTest)
#include "test_nasclient.moc"
