/*
 * Pins down how raw request bytes are taken apart before anything is answered: finding where the
 * head ends, cutting the request line into method and target, and reading the key out of the
 * target. The inputs include malformed and incomplete requests, since these functions see whatever
 * a client sends. The key lookup is also held against Qt's own URL classes, which serve as the
 * reference for what the value should be.
 */
#include "services/webstatus/webstatusrequest.h"
#include "support/testregistry.h"

#include <QUrl>
#include <QUrlQuery>

using namespace webstatus;

// The request parsing the server runs on every connection, on captured bytes.
class WebStatusRequestTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findsEndOfHead_data();
    void findsEndOfHead();
    void splitsRequestLine_data();
    void splitsRequestLine();
    void readsKeyAsQueryOfUrl_data();
    void readsKeyAsQueryOfUrl();
};

// The result is the offset just behind the empty line, so it is also the length of the head, and
// -1 means that more bytes are needed. Both CR LF CR LF and LF LF end a head, and whichever comes
// first in the buffer wins.
void WebStatusRequestTest::findsEndOfHead_data()
{
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<qsizetype>("end");

    // 14 bytes of request line and 2 for its CR LF, then 7 for the header and 4 for the end of the
    // head: 27.
    QTest::newRow("CR LF CR LF") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n\r\n") << qsizetype(27);
    QTest::newRow("LF LF") << QByteArray("GET /\nHost: x\n\n") << qsizetype(15);
    QTest::newRow("nothing but the empty line") << QByteArray("\r\n\r\n") << qsizetype(4);
    QTest::newRow("bare LF LF") << QByteArray("\n\n") << qsizetype(2);
    // Not the four-byte form, but the last two bytes are LF LF, so the head ends at 5 + 3 = 8.
    QTest::newRow("CR LF then LF") << QByteArray("GET /\r\n\n") << qsizetype(8);
    // Searching for the longer form first and stopping there would give 8; the earlier LF LF ends
    // the head at 3.
    QTest::newRow("LF LF before CR LF CR LF") << QByteArray("a\n\nb\r\n\r\n") << qsizetype(3);
    QTest::newRow("CR LF CR LF before LF LF") << QByteArray("a\r\n\r\nb\n\n") << qsizetype(5);
    // The LF LF inside the body comes later than the real end at 4 + 4 = 8 and must not move it.
    QTest::newRow("body after the head") << QByteArray("x: y\r\n\r\nbody\n\n") << qsizetype(8);
    QTest::newRow("head not ended") << QByteArray("GET /\r\nHost: x\r\n") << qsizetype(-1);
    // This state occurs whenever a segment is cut inside the line end. The answer has to be "not
    // yet", so that the next byte can complete it.
    QTest::newRow("last LF missing") << QByteArray("GET /\r\n\r") << qsizetype(-1);
    QTest::newRow("LF CR LF is no empty line") << QByteArray("a\n\r\n") << qsizetype(-1);
    QTest::newRow("CR CR") << QByteArray("a\r\r\r\r") << qsizetype(-1);
    QTest::newRow("empty") << QByteArray() << qsizetype(-1);
}

void WebStatusRequestTest::findsEndOfHead()
{
    QFETCH(QByteArray, buffer);
    QFETCH(qsizetype, end);
    QCOMPARE(requestHeadEnd(buffer), end);
}

// The line is split at its first two blanks, without checking the method or the version.
// blankAfterTarget records whether a second blank was found, which tells "GET /a" from "GET /a ".
void WebStatusRequestTest::splitsRequestLine_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<bool>("blankAfterTarget");

    QTest::newRow("full line") << QByteArray("GET /a?b HTTP/1.1\r\nHost: x\r\n\r\n") << QByteArray("GET")
                               << QByteArray("/a?b") << true;
    QTest::newRow("no version") << QByteArray("GET /a\r\n\r\n") << QByteArray("GET") << QByteArray("/a") << false;
    QTest::newRow("trailing blank") << QByteArray("GET /a \r\n") << QByteArray("GET") << QByteArray("/a") << true;
    // The target lies between the first and the second blank. With two in a row nothing lies
    // between them, so the target is empty and "/a" is not searched for further on.
    QTest::newRow("two blanks") << QByteArray("GET  /a HTTP/1.1\r\n") << QByteArray("GET") << QByteArray() << true;
    QTest::newRow("method only") << QByteArray("GET\r\n\r\n") << QByteArray("GET") << QByteArray() << false;
    QTest::newRow("empty") << QByteArray() << QByteArray() << QByteArray() << false;
    // Without CR LF the whole request is the line.
    QTest::newRow("bare LF") << QByteArray("GET /a HTTP/1.1\nHost: x\n\n") << QByteArray("GET") << QByteArray("/a")
                             << true;
    QTest::newRow("CR alone is no line end") << QByteArray("GET /a\rX HTTP/1.1\r\n") << QByteArray("GET")
                                             << QByteArray("/a\rX") << true;
}

void WebStatusRequestTest::splitsRequestLine()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(bool, blankAfterTarget);
    // Method and target are turned into arrays of their own for the comparison; the request they
    // were cut from is still alive at that point.
    const RequestLine line = parseRequestLine(request);
    QCOMPARE(line.method.toByteArray(), method);
    QCOMPARE(line.target.toByteArray(), target);
    QCOMPARE(line.blankAfterTarget, blankAfterTarget);
}

// Absent, empty and wrongly written keys all give an empty value, so a caller cannot tell them
// apart and must not take an empty result for a given key.
void WebStatusRequestTest::readsKeyAsQueryOfUrl_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("key");

    // The first item named "key"; its value runs from the first "=" to the next "&".
    QTest::newRow("only item") << QByteArray("/status.json?key=pw") << QByteArray("pw");
    QTest::newRow("after another item") << QByteArray("/s?a=1&key=pw") << QByteArray("pw");
    QTest::newRow("first of two") << QByteArray("/s?key=x&key=y") << QByteArray("x");
    // Just the first "=" separates name from value, so a password may contain more of them.
    QTest::newRow("equals sign in value") << QByteArray("/s?key=a=b") << QByteArray("a=b");
    QTest::newRow("empty items skipped") << QByteArray("/s?&&key=x&") << QByteArray("x");
    QTest::newRow("no value") << QByteArray("/s?key") << QByteArray();
    QTest::newRow("empty value") << QByteArray("/s?key=") << QByteArray();
    QTest::newRow("name in other case") << QByteArray("/s?KEY=x") << QByteArray();
    QTest::newRow("no query") << QByteArray("/status.json") << QByteArray();
    // "+" is not turned into a blank as HTML forms would have it, so a password with a plus sign
    // works when written plainly.
    QTest::newRow("plus stays") << QByteArray("/s?key=x+y") << QByteArray("x+y");
    QTest::newRow("delimiters kept") << QByteArray("/s?key=?/:@!$'()*,;~") << QByteArray("?/:@!$'()*,;~");
    // Decoded, cut or read as another part of the URL by QUrl.
    QTest::newRow("percent-encoded value") << QByteArray("/s?key=p%77") << QByteArray("pw");
    QTest::newRow("percent-encoded name") << QByteArray("/s?%6Bey=pw") << QByteArray("pw");
    QTest::newRow("encoded non-ASCII") << QByteArray("/s?key=%C3%A4") << QString::fromUtf8("ä").toUtf8();
    QTest::newRow("fragment cut") << QByteArray("/s?key=pw#x") << QByteArray("pw");
    // The text after "#" is no longer part of the query, so the item named "a" is all that
    // remains.
    QTest::newRow("key only in fragment") << QByteArray("/s?a#&key=pw") << QByteArray();
    QTest::newRow("authority") << QByteArray("//host?key=pw") << QByteArray("pw");
    // "zz" is no hexadecimal number. In tolerant mode QUrl then takes the percent sign literally
    // and encodes it as "%25", which gives "%25zz".
    QTest::newRow("bad percent") << QByteArray("/s?key=%zz") << QByteArray("%25zz");
}

void WebStatusRequestTest::readsKeyAsQueryOfUrl()
{
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, key);
    QCOMPARE(queryKeyValue(target), key);
    // Whichever way it is read, the value is the one QUrlQuery gives.
    const QUrl url = QUrl::fromEncoded(target, QUrl::TolerantMode);
    // Guards against a row whose expected value is itself mistaken: besides the table, the result
    // has to agree with the route through QUrl for the same bytes.
    QCOMPARE(queryKeyValue(target), QUrlQuery(url).queryItemValue(QStringLiteral("key")).toUtf8());
}

KESTROVA_TEST_CLASS(WebStatusRequestTest)
#include "test_webstatusrequest.moc"
