#include "app/history/localtimereader.h"
#include "support/scopedtimezone.h"
#include "support/testregistry.h"

namespace {

struct Row {
    const char* stored;
    const char* local; // empty: no valid time
};

// Europe/Berlin: UTC+1 in winter, UTC+2 from 01:00 UTC on the last Sunday of March
// until 01:00 UTC on the last Sunday of October.
const Row rows[] = {
    {"2024-02-28T23:30:00.000Z", "2024-02-29 00:30:00.000"},
    {"2026-01-15T10:00:00.000Z", "2026-01-15 11:00:00.000"},
    {"2026-03-29T00:59:59.999Z", "2026-03-29 01:59:59.999"},
    {"2026-03-29T01:00:00.000Z", "2026-03-29 03:00:00.000"},
    {"2026-03-29T01:00:00.001Z", "2026-03-29 03:00:00.001"},
    {"2026-07-01T10:00:00.250Z", "2026-07-01 12:00:00.250"},
    {"2026-07-01T10:00:00Z", "2026-07-01 12:00:00.000"},
    {"2026-07-01T10:00:00.000+02:00", "2026-07-01 10:00:00.000"},
    {"2026-10-25T00:59:59.999Z", "2026-10-25 02:59:59.999"},
    {"2026-10-25T01:00:00.000Z", "2026-10-25 02:00:00.000"},
    {"2026-02-30T10:00:00.000Z", ""},
    {"2026-07-01T1a:00:00.000Z", ""},
    {"", ""},
    {"2026-12-24T18:00:00.000Z", "2026-12-24 19:00:00.000"},
};

} // namespace

// Stored history times (UTC text) shown as local wall-clock time: one reader per
// read converts a run of rows, oldest first (charts) or newest first (alerts),
// across daylight-saving changes.
class LocalTimeReaderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void storedTexts_data()
    {
        QTest::addColumn<bool>("newestFirst");
        QTest::newRow("oldest first") << false;
        QTest::newRow("newest first") << true;
    }
    void storedTexts()
    {
        QFETCH(bool, newestFirst);
        const testsupport::ScopedTimeZone berlin("Europe/Berlin");
        const LocalTimeReader reader;
        QList<Row> order(std::begin(rows), std::end(rows));
        if (newestFirst)
            std::reverse(order.begin(), order.end());
        for (const Row& row : order) {
            const QString stored = QString::fromLatin1(row.stored);
            const QDateTime time = reader(stored.toUtf8());
            QVERIFY2(time.isValid() == (*row.local != '\0'), row.stored);
            if (!time.isValid())
                continue;
            QCOMPARE(time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")), QString::fromLatin1(row.local));
            QCOMPARE(time, QDateTime::fromString(stored, Qt::ISODateWithMs));
        }
    }

    // A read that starts exactly at a change must not give the new offset to the
    // moment before it.
    void startingAtAChange_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("local");
        QTest::newRow("spring") << QStringList{"2026-03-29T01:00:00.000Z", "2026-03-29T00:59:59.999Z"}
                                << QStringList{"2026-03-29 03:00:00.000", "2026-03-29 01:59:59.999"};
        QTest::newRow("autumn") << QStringList{"2026-10-25T01:00:00.000Z", "2026-10-25T00:59:59.999Z"}
                                << QStringList{"2026-10-25 02:00:00.000", "2026-10-25 02:59:59.999"};
    }
    void startingAtAChange()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, local);
        const testsupport::ScopedTimeZone berlin("Europe/Berlin");
        const LocalTimeReader reader;
        for (int i = 0; i < stored.size(); ++i)
            QCOMPARE(reader(stored[i].toUtf8()).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")), local[i]);
    }
};

KESTROVA_TEST_CLASS(LocalTimeReaderTest)
#include "test_localtimereader.moc"
