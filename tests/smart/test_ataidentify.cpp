/*
 * Tests what parseAtaIdentify takes from an ATA IDENTIFY page and, just as much, what it leaves
 * alone. Pages are built from a few index and value pairs, and the DiskInfo is filled beforehand
 * with recognisable values, so a field the parser should not touch must come back unchanged. One
 * table covers rotation speed, media type, buffer size and SATA link. The other covers the choice
 * between the serial of a USB bridge and that of the disk behind it.
 */
#include "disk/smart/ataidentify.h"
#include "platform/bytes.h"
#include "support/testregistry.h"

namespace {

using Words = QList<QPair<int, quint16>>;

// 256 IDENTIFY words, zero except the ones given.
QByteArray identifyPage(const Words& words)
{
    // 256 words of two bytes make 512, and word n starts at byte 2 * n. If an index is listed
    // twice, the later value overwrites the earlier one.
    QByteArray page(512, '\0');
    for (const auto& [index, value] : words)
        bytes::put16(page, 2 * index, value);
    return page;
}

// What the probe may have found before IDENTIFY is read; "leave alone" rows
// must come back with exactly these values.
constexpr int kRpmBefore = -1;
// Differs from the 100 that the rows put in word 21, so a kept value cannot be mistaken for a
// parsed one.
constexpr quint32 kCacheBefore = 99;
const QString kLinkBefore = QStringLiteral("before");

} // namespace

// IDENTIFY DEVICE words 0/1 (page ignored), 217 (rotation), 21 (buffer) and 76/77 (SATA link).
class AtaIdentifyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A row gives the words, the media type known beforehand and the four expected results. The
    // keep values stand for a field that must not change.
    void words_data()
    {
        QTest::addColumn<Words>("words");
        QTest::addColumn<int>("mediaBefore");
        QTest::addColumn<int>("rpm");
        QTest::addColumn<int>("media");
        QTest::addColumn<quint32>("cache");
        QTest::addColumn<QString>("link");

        // Sets words that would change the four checked fields, so a page that is wrongly accepted
        // or wrongly ignored shows up in each of them.
        const Words everything = {{217, 7200}, {21, 100}, {76, 0x6}, {77, 0x6}};
        const int keep = kRpmBefore;
        const quint32 keepCache = kCacheBefore;
        const QString& keepLink = kLinkBefore;

        // Words 0 and 1 both FFFFh: the page is ignored; one of them alone is not enough.
        QTest::newRow("words 0 and 1 FFFFh") << Words{{0, 0xFFFF}, {1, 0xFFFF}} + everything << int(MediaUnknown)
                                            << keep << int(MediaUnknown) << keepCache << keepLink;
        QTest::newRow("word 0 FFFFh only") << Words{{0, 0xFFFF}} + everything << int(MediaUnknown) << 7200
                                          << int(MediaHdd) << 100u << "SATA 3.0 @ 6.0 Gb/s";
        QTest::newRow("word 1 FFFFh only") << Words{{1, 0xFFFF}} + everything << int(MediaUnknown) << 7200
                                          << int(MediaHdd) << 100u << "SATA 3.0 @ 6.0 Gb/s";

        // Word 217: 1 = non-rotating, 1024..65519 = rpm; the media type only fills an unknown one.
        QTest::newRow("217=1 unknown media") << Words{{217, 1}} << int(MediaUnknown) << 0 << int(MediaSsd) << keepCache
                                            << keepLink;
        // The speed of 0 is stored although the media type stays HDD: the two results of word 217
        // are decided separately.
        QTest::newRow("217=1 already HDD") << Words{{217, 1}} << int(MediaHdd) << 0 << int(MediaHdd) << keepCache
                                          << keepLink;
        QTest::newRow("217=7200 unknown media") << Words{{217, 7200}} << int(MediaUnknown) << 7200 << int(MediaHdd)
                                               << keepCache << keepLink;
        // A speed of 7200 does not turn a disk already known as SSD into an HDD.
        QTest::newRow("217=7200 already SSD") << Words{{217, 7200}} << int(MediaSsd) << 7200 << int(MediaSsd)
                                             << keepCache << keepLink;
        // 1024 and 65519 are the ends of the accepted speed range, and both count.
        QTest::newRow("217=1024") << Words{{217, 1024}} << int(MediaUnknown) << 1024 << int(MediaHdd) << keepCache
                                  << keepLink;
        QTest::newRow("217=65519") << Words{{217, 65519}} << int(MediaUnknown) << 65519 << int(MediaHdd) << keepCache
                                   << keepLink;
        // 1023 and 65520 lie just outside the range, and 2 lies just above the non-rotating code.
        // Neither speed nor media type may change for these values.
        for (const quint16 other : {0, 2, 1023, 65520, 65535})
            QTest::addRow("217=%d changes nothing", other) << Words{{217, other}} << int(MediaUnknown) << keep
                                                          << int(MediaUnknown) << keepCache << keepLink;

        // Word 21: the buffer size only when 1..65534.
        QTest::newRow("21=1") << Words{{21, 1}} << int(MediaUnknown) << keep << int(MediaUnknown) << 1u << keepLink;
        // 65534 is the largest accepted size; 65535 two rows below must leave the old size in
        // place.
        QTest::newRow("21=65534") << Words{{21, 65534}} << int(MediaUnknown) << keep << int(MediaUnknown) << 65534u
                                  << keepLink;
        QTest::newRow("21=0") << Words{{21, 0}} << int(MediaUnknown) << keep << int(MediaUnknown) << keepCache
                              << keepLink;
        QTest::newRow("21=65535") << Words{{21, 65535}} << int(MediaUnknown) << keep << int(MediaUnknown) << keepCache
                                  << keepLink;

        // Word 77 bits 3:1 = negotiated speed code; bit 0 is not part of it.
        const struct {
            // A null link means the old text has to stay. The code is (w77 >> 1) & 7: 0x6 and 0x7
            // both give 3, while 0x8 gives 4, which has no text. Word 76 does not decide the
            // result, as code 2 is still reported when that word is zero.
            const char* name;
            quint16 w76, w77;
            const char* link;
        } links[] = {
            {"code 1", 0x2, 0x2, "SATA 1.0 @ 1.0 Gb/s"},
            {"code 2", 0x6, 0x4, "SATA 2.0 @ 3.0 Gb/s"},
            {"code 3", 0x6, 0x6, "SATA 3.0 @ 6.0 Gb/s"},
            {"code 3 with bit 0 set", 0x6, 0x7, "SATA 3.0 @ 6.0 Gb/s"},
            {"code 2 without supported bits", 0x0, 0x4, "SATA 2.0 @ 3.0 Gb/s"},
            {"code 4 unknown", 0x6, 0x8, nullptr},
            {"code 5 unknown", 0x6, 0xA, nullptr},
            {"code 7 unknown", 0x6, 0xE, nullptr},
            {"code 0 with supported bits", 0x6, 0x0, nullptr},
            {"words 76 and 77 zero", 0x0, 0x0, nullptr},
            {"word 76 bit 3 only", 0x8, 0x0, nullptr},
        };
        for (const auto& l : links)
            QTest::newRow(l.name) << Words{{76, l.w76}, {77, l.w77}} << int(MediaUnknown) << keep << int(MediaUnknown)
                                  << keepCache << (l.link ? QString::fromLatin1(l.link) : keepLink);
    }
    void words()
    {
        QFETCH(Words, words);
        QFETCH(int, mediaBefore);
        DiskInfo disk;
        disk.mediaType = mediaBefore;
        disk.rotationRpm = kRpmBefore;
        disk.cacheSizeSectors = kCacheBefore;
        disk.transferMode = kLinkBefore;

        // The fields are set before this call because the parser updates an existing DiskInfo
        // instead of returning a new one.
        parseAtaIdentify(identifyPage(words), disk);

        // QTEST compares with the column of that name in the current row, so these columns need no
        // QFETCH.
        QTEST(disk.rotationRpm, "rpm");
        QTEST(disk.mediaType, "media");
        QTEST(disk.cacheSizeSectors, "cache");
        QTEST(disk.transferMode, "link");
    }

    // Behind a USB bridge that passes IDENTIFY through, every disk gets its own serial
    // (words 10-19) instead of the bridge's, whatever its LUN; the bridge's is kept
    // beside it, unless it was the disk's own all along. A disk not behind a bridge
    // keeps the serial it has.
    void ownSerialBehindUsbBridge_data()
    {
        // A bridgeLun of -1 means that the disk is not behind a bridge; 0 and above is the LUN on
        // the bridge.
        QTest::addColumn<int>("bridgeLun");
        QTest::addColumn<QByteArray>("identifySerial");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("bridgeSerial");
        const QString bridge = QStringLiteral("BRIDGE01");
        // The spaces around the serial must be trimmed off.
        QTest::newRow("LUN 1, disk serial") << 1 << QByteArray("  WD-WX41A1234567  ") << "WD-WX41A1234567" << bridge;
        QTest::newRow("LUN 0, disk serial") << 0 << QByteArray("WD-WX41A1234567") << "WD-WX41A1234567" << bridge;
        // A blank serial is no better than the one from the bridge, so the disk keeps that one and
        // bridgeSerial stays set as well.
        QTest::newRow("blank serial") << 1 << QByteArray(20, ' ') << bridge << bridge;
        // An empty array is padded with NUL bytes below, which gives ten zero words. They must
        // count as blank, like the spaces above.
        QTest::newRow("no serial words") << 0 << QByteArray() << bridge << bridge;
        QTest::newRow("not behind a bridge") << -1 << QByteArray("Z4Z0ABCD") << bridge << QString();
        // After trimming, both serials are equal, so bridgeSerial, which was set before the call,
        // has to be cleared.
        QTest::newRow("the bridge reported the disk's serial") << 1 << QByteArray("BRIDGE01  ") << bridge << QString();
    }
    void ownSerialBehindUsbBridge()
    {
        QFETCH(int, bridgeLun);
        QFETCH(QByteArray, identifySerial);
        // The rotation word goes along so that the last check can show that the rest of the page
        // is still parsed, whatever happens to the serial.
        Words words{{217, 7200}};
        // The loop reads 20 bytes, so shorter serials must be padded first. "WD" then becomes
        // 0x5744 in word 10.
        const QByteArray padded = identifySerial.leftJustified(20, '\0');
        for (int w = 0; w < 10; ++w) // two characters per word, the first in the high byte
            words.append({10 + w, quint16((quint8(padded[2 * w]) << 8) | quint8(padded[2 * w + 1]))});
        DiskInfo disk;
        // The bus is USB in the -1 row too, so it is bridgeLun and not the bus type that permits
        // the change of serial.
        disk.busType = BusUsb;
        disk.serial = QStringLiteral("BRIDGE01");
        disk.bridgeLun = bridgeLun;
        // Starts from the state of a disk behind a bridge, where both fields hold the serial that
        // the bridge reported.
        disk.bridgeSerial = bridgeLun >= 0 ? disk.serial : QString();
        parseAtaIdentify(identifyPage(words), disk);
        QTEST(disk.serial, "serial");
        QCOMPARE(disk.bridgeLun, bridgeLun);
        QTEST(disk.bridgeSerial, "bridgeSerial");
        QCOMPARE(disk.rotationRpm, 7200);
    }
};

KESTROVA_TEST_CLASS(AtaIdentifyTest)
#include "test_ataidentify.moc"
