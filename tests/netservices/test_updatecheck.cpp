/*
 * Tests the update check: version comparison, manifest parsing, the download over HTTPS, the
 * fallback to a local manifest and when the HTTP library gets loaded. initTestCase starts one
 * HTTPS peer and writes manifests into several folders; endpoint() turns a folder name into a URL,
 * so the folder chooses how the peer answers. An UpdateCheckEndpointOverride must be in force
 * before a check starts. Checks run on a thread through runWorker, or directly through
 * runUpdateCheck.
 */
#include "peers.h"
#include "services/update/updatecheckworker.h"
#include "support/testregistry.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QThread>

namespace {

// Its suffix matters: 2.14.0-mvp ranks above a plain 2.14.0 and below 2.14.0-rc, which the
// fallback rows rely on.
const QString current = QStringLiteral("2.14.0-mvp");
const QString manifestPath = QStringLiteral("/updates/kestrova-version.json");

bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// A valid manifest padded with blanks to exactly size bytes.
QByteArray paddedManifest(qint64 size)
{
    // Blanks after the opening brace do not change the JSON. The text has 46 bytes, so a size of
    // 100 inserts 54; size must be at least 46.
    QByteArray json = R"({"version":"9.0.0","releaseDate":"2030-01-01"})";
    return json.insert(1, QByteArray(size - json.size(), ' '));
}

// A line of /proc/self/status in KiB ("VmRSS:", "VmHWM:").
qint64 memoryKb(const char* field)
{
    // A line such as "VmHWM:   12345 kB" gives 12345. The result is -1 if the file cannot be read
    // or has no such field.
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Runs one check the way the program's callers do: a worker on a thread of its own.
QList<UpdateCheckResult> runWorker()
{
    auto* thread = new QThread;
    auto* worker = new UpdateCheckWorker;
    // An object with a parent cannot be moved to another thread, hence the worker has none.
    worker->moveToThread(thread);
    QList<UpdateCheckResult> results;
    QObject::connect(thread, &QThread::started, worker, [worker] { worker->checkForUpdates(current); });
    // With qApp as context the lambda runs in the main thread, from the event loop of the waits
    // below, so results is touched by one thread alone.
    QObject::connect(worker, &UpdateCheckWorker::checkFinished, qApp, [&results, thread](UpdateCheckResult result) {
        results << result;
        thread->quit();
    });
    // The worker belongs to the thread, so it is deleted as the thread finishes.
    QObject::connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    QSignalSpy finished(thread, &QThread::finished);
    thread->start();
    // Longer than the 15 s deadline of a check, so a slow check is still seen to end.
    finished.wait(20000);
    QTest::qWait(50); // a second emission would arrive now
    // finished is emitted before the thread has fully ended, and deleting a running QThread aborts
    // the program.
    thread->wait(3000);
    delete thread;
    return results;
}

} // namespace

class UpdateCheckTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    PythonPeer peer_;
    QString peerError_;
    // Filled when the peer starts; endpoint() adds it so that the client accepts the peer's
    // certificate.
    QList<QSslCertificate> trusted_;
    QString siteRoot() const { return dir_.filePath("site"); }
    // Nothing creates this file, so the fallback finds no manifest and the server's failure
    // remains the result.
    QString missingLocal() const { return dir_.filePath("no-such/kestrova-version.json"); }
    // The values of one key in the peer's log, oldest first.
    QStringList loggedEntries(const char* key) const
    {
        QStringList values;
        QFile log(dir_.filePath("requests.jsonl"));
        if (log.open(QIODevice::ReadOnly)) {
            // A line that is not a JSON object, such as the empty one after the last line break,
            // parses to an empty object and is skipped.
            for (const QByteArray& line : log.readAll().split('\n')) {
                const QJsonObject entry = QJsonDocument::fromJson(line).object();
                if (entry.contains(QLatin1String(key)))
                    values << entry.value(QLatin1String(key)).toString();
            }
        }
        return values;
    }

    UpdateCheckEndpoint endpoint(const QString& folder, bool trust = true, int timeoutMs = 15000) const
    {
        UpdateCheckEndpoint e;
        e.manifestUrl = QUrl(QStringLiteral("https://127.0.0.1:%1/%2%3").arg(peer_.port).arg(folder, manifestPath));
        e.transferTimeoutMs = timeoutMs;
        if (trust)
            e.extraCaCertificates = trusted_;
        e.localManifestPath = missingLocal();
        return e;
    }

    void requirePeer()
    {
        if (peer_.port == 0)
            QSKIP(qPrintable("HTTPS peer unavailable: " + peerError_));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A peer that does not start is no failure here: tests that need none still run.
        if (!startHttpsFilePeer(dir_.path(), &peer_, &trusted_, &peerError_))
            return;
        const auto site = [this](const QString& folder, const QByteArray& body) {
            writeFile(siteRoot() + "/" + folder + manifestPath, body);
        };
        // Blanks around the values and an unknown key: the client must trim the former and ignore
        // the latter.
        site("good", R"({"version":" 2.15.0 ","releaseDate":" 2025-03-01 ","downloadUrl":" https://example.org/k.zip ",)"
                     R"("releaseNotes":"  Faster scans. ","extra":1})");
        site("malformed", R"({"version":"2.15.0",)");
        site("array", R"(["2.15.0"])");
        // The version is a number, not a string, and counts as missing.
        site("numeric", R"({"version":2.15,"releaseDate":"2025-03-01"})");
        site("limit", paddedManifest(maxUpdateManifestBytes));
        site("oversized", paddedManifest(maxUpdateManifestBytes + 1));
    }

    void comparesVersions_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("sign");
        QTest::newRow("newer manifest") << "2.14.0-mvp" << "2.15.0" << -1;
        // The reverse of Semantic Versioning, where a suffix ranks below the plain version.
        QTest::newRow("suffix is newer") << "2.14.0-mvp" << "2.14.0" << 1;
        QTest::newRow("suffixes as text") << "2.14.0-mvp" << "2.14.0-rc" << -1;
        QTest::newRow("suffix case ignored") << "2.14.0-MVP" << "2.14.0-mvp" << 0;
        QTest::newRow("missing patch") << "2.14" << "2.14.0" << 0;
        QTest::newRow("numeric not textual") << "2.9.0" << "2.10.0" << -1;
        // "v3" is not a number, so the major version becomes 0 and both sides are 0.1.0.
        QTest::newRow("letter counts as 0") << "v3.1.0" << "0.1.0" << 0;
        QTest::newRow("empty suffix after dash") << "1.0.0-" << "1.0.0" << 0;
        QTest::newRow("blanks trimmed") << " 1.2.3 " << "1.2.3" << 0;
    }

    void comparesVersions()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        const int result = compareVersions(a, b);
        // Reduces the result to -1, 0 or 1, since only its sign is compared; the swapped call must
        // give the opposite sign.
        QCOMPARE((result > 0) - (result < 0), sign);
        const int reverse = compareVersions(b, a);
        QCOMPARE((reverse > 0) - (reverse < 0), -sign);
    }

    void parsesVersionPieces()
    {
        const ParsedVersion v = parseVersion(" 2.14.0-mvp-2 ");
        QCOMPARE(QList<int>({v.major, v.minor, v.patch}), QList<int>({2, 14, 0}));
        // The suffix runs from the first dash to the end, later dashes included.
        QCOMPARE(v.suffix, QStringLiteral("mvp-2"));
        QString error;
        // The null output is reported ahead of the missing version in "{}".
        QVERIFY(!parseUpdateManifest("{}", nullptr, &error));
        QCOMPARE(error, QStringLiteral("Internal update parser error."));
    }

    void findsANewerVersionOverHttps()
    {
        requirePeer();
        const UpdateCheckEndpointOverride override(endpoint("good"));
        const QList<UpdateCheckResult> results = runWorker();
        QCOMPARE(results.size(), 1);
        const UpdateCheckResult& r = results.first();
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(r.updateAvailable);
        QCOMPARE(r.currentVersion, current);
        QCOMPARE(r.latestVersion, QStringLiteral("2.15.0"));
        QCOMPARE(r.releaseDate, QStringLiteral("2025-03-01"));
        QCOMPARE(r.downloadUrl, QStringLiteral("https://example.org/k.zip"));
        QCOMPARE(r.releaseNotes, QStringLiteral("Faster scans."));
        QCOMPARE(r.source, endpoint("good").manifestUrl.toString());
        QVERIFY(r.error.isEmpty());

        QFile log(dir_.filePath("requests.jsonl"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // trimmed() removes the last line break, without which the last piece would be empty.
        const QJsonObject last = QJsonDocument::fromJson(log.readAll().trimmed().split('\n').last()).object();
        QCOMPARE(last.value("path").toString(), "/good" + manifestPath);
        QCOMPARE(last.value("agent").toString(), "Tolvane/" + current);
    }

    void reportsFailedChecks_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("trust");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<QString>("error");
        // The errors fall into two groups: a body that arrived but cannot be used is blamed on the
        // manifest, while a 404, a refused certificate or a missed deadline reads "unreachable".
        QTest::newRow("malformed") << "malformed" << true << 15000 << "Invalid update manifest JSON.";
        QTest::newRow("not an object") << "array" << true << 15000 << "Invalid update manifest JSON.";
        QTest::newRow("numeric version") << "numeric" << true << 15000 << "Update manifest is missing version.";
        // Valid JSON one byte over the cap; it is refused for its size but reported as invalid
        // JSON.
        QTest::newRow("oversized") << "oversized" << true << 15000 << "Invalid update manifest JSON.";
        QTest::newRow("404") << "absent" << true << 15000 << "Update server unreachable.";
        // Same file as in the passing test, but the peer's certificate is not given to the client.
        QTest::newRow("untrusted certificate") << "good" << false << 15000 << "Update server unreachable.";
        QTest::newRow("hang") << "hang" << true << 500 << "Update server unreachable.";
        // A valid manifest one byte every 100 ms: never silent, but past the deadline.
        QTest::newRow("trickle") << "trickle" << true << 1000 << "Update server unreachable.";
        // Folders ending in "-head" get a further check below: the peer's log must show that the
        // connection was closed.
        QTest::newRow("endless header lines") << "endless-head" << true << 15000 << "Update server unreachable.";
        QTest::newRow("header lines trickled") << "slow-head" << true << 1000 << "Update server unreachable.";
    }

    void reportsFailedChecks()
    {
        requirePeer();
        QFETCH(QString, folder);
        QFETCH(bool, trust);
        QFETCH(int, timeoutMs);
        const UpdateCheckEndpointOverride override(endpoint(folder, trust, timeoutMs));
        QElapsedTimer elapsed;
        // Started before the thread, so the limit covers its start and the 50 ms wait in runWorker
        // as well: "hang" has 500 ms and must be over within 1500.
        elapsed.start();
        const QList<UpdateCheckResult> results = runWorker();
        // Within the deadline and one second, however the server answers.
        QVERIFY2(elapsed.elapsed() < timeoutMs + 1000, qPrintable(QString::number(elapsed.elapsed())));
        QCOMPARE(results.size(), 1);
        const UpdateCheckResult& r = results.first();
        QVERIFY(!r.ok);
        QVERIFY(!r.updateAvailable);
        QTEST(r.error, "error");
        QCOMPARE(r.currentVersion, current);
        QVERIFY(r.latestVersion.isEmpty() && r.source.isEmpty() && r.downloadUrl.isEmpty());
        // A server that keeps sending sees the connection closed.
        if (folder.endsWith("-head"))
            QTRY_VERIFY(loggedEntries("closed").contains("/" + folder + manifestPath));
    }

    void waitsFifteenSecondsAtMost()
    {
        QCOMPARE(UpdateCheckEndpoint().transferTimeoutMs, 15000);
    }

    // A chunked body announces no size: what is held stays near the cap all the same.
    void boundsTheMemoryOfAnEndlessChunkedBody()
    {
        requirePeer();
        QFile clearRefs("/proc/self/clear_refs");
        // Writing 5 to this file resets the peak VmHWM to the present resident size, so the later
        // peak belongs to this check.
        if (!clearRefs.open(QIODevice::WriteOnly) || clearRefs.write("5") != 1)
            QSKIP("the peak memory of this process cannot be reset here");
        // QFile buffers the write; closing passes it to the kernel, so this must come before the
        // first reading.
        clearRefs.close();
        const qint64 before = memoryKb("VmRSS:");
        const UpdateCheckEndpointOverride override(endpoint("flood"));
        const UpdateCheckResult r = runUpdateCheck(current);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, QStringLiteral("Invalid update manifest JSON."));
        // Peak since the reset less the size at the start: 60000 KiB growing to 70000 gives 10000,
        // below the limit of 32768.
        const qint64 peakGrowthKb = memoryKb("VmHWM:") - before;
        QVERIFY2(peakGrowthKb < 32 * 1024, qPrintable(QString("peak memory grew by %1 KiB").arg(peakGrowthKb)));
    }

    void acceptsAManifestAtTheSizeLimit()
    {
        requirePeer();
        // Together with the "oversized" row this pins the cap to the byte: maxUpdateManifestBytes
        // passes, one more fails.
        const UpdateCheckEndpointOverride override(endpoint("limit"));
        const UpdateCheckResult r = runUpdateCheck(current);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.latestVersion, QStringLiteral("9.0.0"));
    }

    void fallsBackToTheLocalManifest_data()
    {
        QTest::addColumn<QByteArray>("local");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("updateAvailable");
        // A plain 2.14.0 is not newer than the running 2.14.0-mvp, so the check succeeds without
        // an update.
        QTest::newRow("same version") << QByteArray(R"({"version":"2.14.0"})") << true << false;
        QTest::newRow("release candidate") << QByteArray(R"({"version":"2.14.0-rc"})") << true << true;
        // The cap holds for the local file too.
        QTest::newRow("oversized local file") << paddedManifest(maxUpdateManifestBytes + 1) << false << false;
    }

    void fallsBackToTheLocalManifest()
    {
        requirePeer();
        QFETCH(QByteArray, local);
        QFETCH(bool, ok);
        QFETCH(bool, updateAvailable);
        // No manifest was written for this folder, so the peer answers 404 and the check turns to
        // the local file.
        UpdateCheckEndpoint e = endpoint("absent");
        e.localManifestPath = dir_.filePath("program/updates/kestrova-version.json");
        QVERIFY(writeFile(e.localManifestPath, local));
        const UpdateCheckEndpointOverride override(e);
        const UpdateCheckResult r = runUpdateCheck(current);
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.updateAvailable, updateAvailable);
        if (ok) {
            QCOMPARE(r.source, e.localManifestPath);
            QVERIFY(r.error.isEmpty());
        } else {
            // The server's failure is the one reported.
            QCOMPARE(r.error, QStringLiteral("Update server unreachable."));
        }
    }

    // The start-up check asks a placeholder host that does not resolve: a program that
    // reaches no peer must not load the HTTP library (libcurl and the TLS library it
    // brings) for it. With a proxy the name is the proxy's to resolve, so the library
    // is loaded to ask it. Each case runs in a process of its own; the https row shows
    // that the probe does see the library when it is loaded.
    void loadsTheHttpLibraryOnlyToAskAPeer_data()
    {
        QTest::addColumn<QString>("url");     // empty: the program's own manifest URL
        QTest::addColumn<QString>("proxy");   // https_proxy; empty: none
        QTest::addColumn<QString>("library");
        QTest::newRow("placeholder host") << QString() << QString() << "http=not-loaded";
        // Only the loading is checked, so nothing has to listen on port 1.
        QTest::newRow("placeholder host, through a proxy") << QString() << "http://127.0.0.1:1" << "http=loaded";
        QTest::newRow("https on loopback") << "https://127.0.0.1:1/updates/kestrova-version.json" << QString()
                                           << "http=loaded";
    }
    void loadsTheHttpLibraryOnlyToAskAPeer()
    {
        QFETCH(QString, url);
        QFETCH(QString, proxy);
        QFETCH(QString, library);
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!proxy.isEmpty())
            environment.insert(QStringLiteral("https_proxy"), proxy);
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(KESTROVA_HTTP_LIBRARY_PROBE), url.isEmpty() ? QStringList() : QStringList{url});
        QVERIFY(probe.waitForFinished(60000));
        const QByteArray output = probe.readAllStandardOutput().trimmed();
        // The verdict is the last line; earlier output is ignored.
        QCOMPARE(QString::fromLatin1(output.split('\n').last()), library);
    }

    void namesTheProgramFolderManifest()
    {
        QCOMPARE(localManifestPath(), QCoreApplication::applicationDirPath() + manifestPath);
    }
};

KESTROVA_TEST_CLASS(UpdateCheckTest)
#include "test_updatecheck.moc"
