// The rules every HTTP client of the program keeps, whatever its peer answers:
// redirects, the origin of credentials, and the bounds of the response head and body.
#include "peers.h"
#include "services/http/httpexchange.h"
#include "support/httpreceiver.h"
#include "support/testregistry.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>

namespace {

const QByteArray kAuthorization = "Basic a2VzdHJvdmE6c2VjcmV0";   // "kestrova:secret"

// The limits every client holds its peers to, written out so that a changed limit shows.
constexpr int redirectLimit = 10;
constexpr qsizetype headLineBound = 8 * 1024;   // one head line, its line end included
constexpr qsizetype headBound = 64 * 1024;      // every head line of a response
constexpr int fieldBound = 100;                 // header fields of one head

HttpResult get(const QUrl& url, const QList<QPair<QByteArray, QByteArray>>& headers = {},
               qint64 maxBodyBytes = 1024 * 1024, const QList<QSslCertificate>& trusted = {})
{
    HttpRequest request;
    request.url = url;
    request.headers = headers;
    request.timeoutMs = 10000;
    request.maxBodyBytes = maxBodyBytes;
    request.extraCaCertificates = trusted;
    return runHttpRequest(request);
}

// A whole answer: the status line, the fields and the body (sized by Content-Length).
QByteArray rawAnswer(const QByteArrayList& fields, const QByteArray& body = "{}")
{
    QByteArray raw = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    for (const QByteArray& field : fields)
        raw += field + "\r\n";
    return raw + "\r\n" + body;
}

// Filler fields "X-Fnnn: aaa..." of exactly lineBytes bytes each, line end included.
QByteArrayList fillerFields(int count, qsizetype lineBytes)
{
    QByteArrayList fields;
    for (int i = 0; i < count; ++i) {
        const QByteArray name = "X-F" + QByteArray::number(i).rightJustified(3, '0') + ": ";
        fields << name + QByteArray(lineBytes - name.size() - 2, 'a');
    }
    return fields;
}

} // namespace

class HttpExchangeTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    PythonPeer tlsPeer_;
    QString peerError_;
    QList<QSslCertificate> trusted_;

private Q_SLOTS:
    void initTestCase()
    {
        if (!startHttpsFilePeer(dir_.path(), &tlsPeer_, &trusted_, &peerError_))
            return;
        QFile landed(dir_.filePath("site/landed.json"));
        QVERIFY(landed.open(QIODevice::WriteOnly) && landed.write("{\"tls\":true}") > 0);
    }

    // From https only to https: a redirect to plain http is refused before anything
    // is sent there.
    void neverRedirectsFromHttpsToHttp_data()
    {
        QTest::addColumn<bool>("toHttps");
        QTest::addColumn<QString>("error");
        QTest::newRow("https to https") << true << QString();
        QTest::newRow("https to http") << false << "Insecure redirect";
    }
    void neverRedirectsFromHttpsToHttp()
    {
        if (tlsPeer_.port == 0)
            QSKIP(qPrintable("HTTPS peer unavailable: " + peerError_));
        QFETCH(bool, toHttps);
        QFETCH(QString, error);
        HttpReceiver plain;
        QVERIFY(plain.listen());
        plain.answers.insert("/landed.json", {200, "{\"tls\":false}"});
        const QString target = toHttps ? QStringLiteral("https://127.0.0.1:%1/landed.json").arg(tlsPeer_.port)
                                       : plain.url("/landed.json").toString();
        const QUrl start(QStringLiteral("https://127.0.0.1:%1/redirect?to=%2")
                             .arg(tlsPeer_.port)
                             .arg(QString::fromLatin1(QUrl::toPercentEncoding(target))));
        const HttpResult result = get(start, {}, 1024, trusted_);
        QCOMPARE(result.errorString, error);
        QCOMPARE(result.body, toHttps ? QByteArray("{\"tls\":true}") : QByteArray());
        QVERIFY(plain.requests.isEmpty());
    }

    // The Authorization header and a URL's credentials go with a redirect to the same
    // origin only: another host or another port does not get them.
    void keepsCredentialsToTheirOrigin_data()
    {
        QTest::addColumn<QString>("landing");   // same, host or port
        QTest::addColumn<bool>("urlCredentials");
        QTest::addColumn<bool>("sent");
        for (const bool inUrl : {false, true}) {
            const char* how = inUrl ? "URL credentials" : "Authorization header";
            QTest::addRow("%s, same origin", how) << "same" << inUrl << true;
            QTest::addRow("%s, another host", how) << "host" << inUrl << false;
            QTest::addRow("%s, another port", how) << "port" << inUrl << false;
        }
    }
    void keepsCredentialsToTheirOrigin()
    {
        QFETCH(QString, landing);
        QFETCH(bool, urlCredentials);
        QFETCH(bool, sent);
        HttpReceiver first;
        HttpReceiver second;
        QVERIFY(first.listen() && second.listen());
        // Another name of the same address: only the host differs.
        const HttpHostLookupOverride names({{"alias.kestrova.test", {QHostAddress::LocalHost}}});
        QUrl target = first.url("/landed");
        if (landing == "host")
            target.setHost("alias.kestrova.test");
        else if (landing == "port")
            target = second.url("/landed");
        first.answers.insert("/start", HttpReceiver::Answer::redirect(302, target.toEncoded()));
        first.answers.insert("/landed", {200, "{}"});
        second.answers.insert("/landed", {200, "{}"});

        QUrl start = first.url("/start");
        QList<QPair<QByteArray, QByteArray>> headers;
        if (urlCredentials)
            start.setUserInfo("kestrova:secret");
        else
            headers = {{"Authorization", kAuthorization}};
        const HttpResult result = get(start, headers);
        QVERIFY2(result.ok(), qPrintable(result.errorString));
        QCOMPARE(first.requests.first().headers.value("authorization"), kAuthorization);
        const HttpReceiver::Request& landed = (landing == "port" ? second : first).requests.last();
        QCOMPARE(landed.path, QByteArray("/landed"));
        QCOMPARE(landed.headers.value("authorization"), sent ? kAuthorization : QByteArray());
    }

    void followsRedirectsUpToTheLimit_data()
    {
        QTest::addColumn<int>("hops");
        QTest::addColumn<QString>("error");
        QTest::newRow("at the limit") << redirectLimit << QString();
        QTest::newRow("one past it") << redirectLimit + 1 << "Too many redirects";
    }
    void followsRedirectsUpToTheLimit()
    {
        QFETCH(int, hops);
        QFETCH(QString, error);
        HttpReceiver peer;
        QVERIFY(peer.listen());
        peer.answers.insert("/hop/0", {200, "{\"arrived\":true}"});
        for (int i = 1; i <= hops; ++i)
            peer.answers.insert("/hop/" + QByteArray::number(i),
                                HttpReceiver::Answer::redirect(307, "/hop/" + QByteArray::number(i - 1)));
        const HttpResult result = get(peer.url(QStringLiteral("/hop/%1").arg(hops)));
        QCOMPARE(result.errorString, error);
        QCOMPARE(result.ok(), error.isEmpty());
        QCOMPARE(peer.requests.size(), qMin(hops, redirectLimit) + 1);
    }

    // A line of the head, the whole head and its count of fields each at its bound
    // and one past it.
    void holdsTheHeadToItsBounds_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("ok");
        // "HTTP/1.1 200 OK", "Content-Length: 2" and the empty line: 17 + 19 + 2 bytes.
        const qsizetype fixedBytes = 38;
        QTest::newRow("line at its bound") << rawAnswer(fillerFields(1, headLineBound)) << true;
        QTest::newRow("line one past") << rawAnswer(fillerFields(1, headLineBound + 1)) << false;
        // Seven full lines and one that brings the head to its bound (or one past).
        const qsizetype rest = headBound - fixedBytes - 7 * headLineBound;
        QTest::newRow("head at its bound") << rawAnswer(fillerFields(7, headLineBound) + fillerFields(1, rest)) << true;
        QTest::newRow("head one past") << rawAnswer(fillerFields(7, headLineBound) + fillerFields(1, rest + 1))
                                       << false;
        // Trailer fields of a chunked body count too.
        QTest::newRow("trailers past the head's bound")
            << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n"
                   + fillerFields(70, 1000).join("\r\n") + "\r\n\r\n"
            << false;
        // Content-Length is one of the fields.
        QTest::newRow("fields at their bound") << rawAnswer(fillerFields(fieldBound - 1, 12)) << true;
        QTest::newRow("fields one past") << rawAnswer(fillerFields(fieldBound, 12)) << false;
    }
    void holdsTheHeadToItsBounds()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, ok);
        HttpReceiver peer;
        QVERIFY(peer.listen());
        peer.answers.insert("/head", HttpReceiver::Answer::whole(answer));
        const HttpResult result = get(peer.url("/head"));
        QCOMPARE(result.errorString, ok ? QString() : QStringLiteral("Response header too large"));
        QCOMPARE(result.body, ok ? QByteArray("{}") : QByteArray());
    }

    // The body in each framing, at the cap and one byte past it.
    void capsTheBody_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("ok");
        const qint64 cap = 1000;
        const auto sized = [](qint64 size) { return rawAnswer({}, QByteArray(size, 'b')); };
        const auto chunked = [](qint64 size) {
            return "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + QByteArray::number(size, 16) + "\r\n"
                + QByteArray(size, 'b') + "\r\n0\r\n\r\n";
        };
        const auto untilClose = [](qint64 size) { return "HTTP/1.1 200 OK\r\n\r\n" + QByteArray(size, 'b'); };
        QTest::newRow("sized, at the cap") << sized(cap) << true;
        QTest::newRow("sized, one past") << sized(cap + 1) << false;
        QTest::newRow("chunked, at the cap") << chunked(cap) << true;
        QTest::newRow("chunked, one past") << chunked(cap + 1) << false;
        QTest::newRow("until close, at the cap") << untilClose(cap) << true;
        QTest::newRow("until close, one past") << untilClose(cap + 1) << false;
    }
    void capsTheBody()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, ok);
        HttpReceiver peer;
        QVERIFY(peer.listen());
        peer.answers.insert("/body", HttpReceiver::Answer::whole(answer));
        const HttpResult result = get(peer.url("/body"), {}, 1000);
        QCOMPARE(result.outcome, ok ? HttpResult::Outcome::Ok : HttpResult::Outcome::TooLarge);
        QCOMPARE(result.body, ok ? QByteArray(1000, 'b') : QByteArray());
    }
};

KESTROVA_TEST_CLASS(HttpExchangeTest)
#include "test_httpexchange.moc"
