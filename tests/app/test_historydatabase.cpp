/*
 * Exercises the SQLite history store from both ends: rows written through HistoryDatabase are
 * checked with the sqlite3 shell, and rows planted by the shell are read through HistoryDatabase,
 * so a mistake shared by a writer and its reader cannot cancel out. Each test works on a new
 * database in its own temporary folder and on a clock that it sets itself, which makes stored
 * times exact. The shell is a separate process and sees only committed data, and the tests of
 * batches and rollbacks rest on that.
 */
#include "app/history/historydatabase.h"
#include "support/diskbuilder.h"
#include "support/filemodes.h"
#include "support/scopedtimezone.h"
#include "support/testregistry.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Builds a SATA disk with fixed readings and attributeCount attributes. Ids start at 1 while the
// raw value uses the zero-based index, so attribute 5 has the raw value 4 << 40, which would be
// lost in anything narrower than 64 bits.
DiskInfo disk(const QString& serial, int attributeCount = 0)
{
    DiskInfo d = testsupport::DiskBuilder(1)
                     .devicePath()
                     .serial(serial)
                     .model("Model X")
                     .firmware("FW1")
                     .size(4000787030016ULL)
                     .bus(BusSata)
                     .media(MediaHdd)
                     .temperature(41)
                     .score(97);
    d.reallocatedSectors = 8;
    // Fills 47 bits, so a byte counter cut to 32 bits on its way through the database shows up.
    d.bytesWritten = 0x7FFFFFFFFFFFULL;
    for (int i = 0; i < attributeCount; ++i)
        d.attributes.append(SmartAttribute{i + 1, QStringLiteral("Attr %1").arg(i + 1), 100, 90, 10, "Old age", quint64(i) << 40, "OK"});
    return d;
}

// Runs the sqlite3 command-line shell on a file; the result is its standard output.
QString sqliteShell(const QString& file, const QString& sql)
{
    QProcess shell;
    // The arguments go over as a list with no command shell between, so quotes and blanks in the
    // SQL or the file name need no escaping.
    shell.start("sqlite3", {file, sql});
    // A failure becomes part of the returned text, so the caller's comparison fails and shows the
    // reason. For statements that print nothing, an empty result therefore means success.
    if (!shell.waitForFinished(10000) || shell.exitCode() != 0)
        return "sqlite3 failed: " + QString::fromUtf8(shell.readAllStandardError());
    // Trimming takes off the final newline, so one value compares directly and a split into lines
    // has no empty last entry.
    return QString::fromUtf8(shell.readAllStandardOutput()).trimmed();
}

} // namespace

class HistoryDatabaseTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    // Declared after dir, so it is destroyed first and the database is closed before its folder is
    // deleted.
    std::unique_ptr<HistoryDatabase> db;
    QDateTime clock;

    QString dbFile() const { return dir->filePath("kestrova.db"); }

private Q_SLOTS:
    void init()
    {
        // Skipped per test: a skip in initTestCase would empty the later classes too.
        if (QStandardPaths::findExecutable("sqlite3").isEmpty())
            QSKIP("the sqlite3 shell is not installed");
        dir = std::make_unique<QTemporaryDir>();
        db = std::make_unique<HistoryDatabase>(dbFile());
        clock = QDateTime(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC);
        // The lambda reads the member at every call, so a test moves the time of later writes by
        // assigning to clock, without waiting.
        db->setClock([this] { return clock; });
        QVERIFY(db->open());
    }
    // The folder outlives this call: init deletes it when it replaces dir. The database has to be
    // closed by then, so it is released here.
    void cleanup() { db.reset(); }

    void newFileGetsTheSchema()
    {
        QVERIFY(db->open()); // second open: nothing happens
        QCOMPARE(db->databasePath(), dbFile());
        // SQLite's own tables, such as the sqlite_sequence it keeps for AUTOINCREMENT ids, are
        // filtered out, so the list holds just the application's tables.
        QCOMPARE(sqliteShell(dbFile(), "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name")
                     .split('\n'),
                 QStringList({"alerts", "benchmark_results", "disks", "sample_logs", "smart_attr_history"}));
        // The idx_ filter leaves out the indexes SQLite creates by itself for primary keys and
        // unique constraints.
        QCOMPARE(sqliteShell(dbFile(), "SELECT name FROM sqlite_master WHERE type='index' AND name LIKE 'idx_%' ORDER BY name")
                     .split('\n'),
                 QStringList({"idx_alerts_disk", "idx_alerts_time", "idx_benchmark_disk", "idx_sample_disk_time", "idx_smart_attr_disk_attr_time"}));
    }

    void olderFileIsMigrated()
    {
        db.reset();
        const QString old = dir->filePath("old.db");
        // An earlier form of the benchmark table, without the two qd32 columns and with one row in
        // it. CREATE and INSERT print nothing, hence the empty string as the expected output.
        QCOMPARE(sqliteShell(old,
                             "CREATE TABLE benchmark_results (id INTEGER PRIMARY KEY AUTOINCREMENT, disk_key TEXT NOT NULL, "
                             "tested_at TEXT NOT NULL, file_size_mb INTEGER, seq_read_mbps REAL, seq_write_mbps REAL, "
                             "rand_read_4k_mbps REAL, rand_write_4k_mbps REAL, test_path TEXT, summary TEXT);"
                             "INSERT INTO benchmark_results (disk_key, tested_at, file_size_mb, seq_read_mbps) "
                             "VALUES ('S1', '2024-01-01T00:00:00.000Z', 512, 180.5);"),
                 QString());
        HistoryDatabase migrated(old);
        QVERIFY(migrated.open());
        const QList<BenchmarkResult> rows = migrated.loadBenchmarks("S1", 10);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].fileSizeMB, 512);
        QCOMPARE(rows[0].seqReadMBps, 180.5);
        // The old row has no figure for the added column. It must still load, with 0.0 in that
        // place and its other values unchanged.
        QCOMPARE(rows[0].rand4kQd32ReadIops, 0.0);
        QCOMPARE(rows[0].testedAt, QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).toLocalTime());
        QVERIFY(sqliteShell(old, "PRAGMA table_info(benchmark_results)").contains("rand_write_4k_qd32_iops"));
    }

    void openFailureLeavesNoHistory()
    {
        // A plain file sits where the database folder would have to be. Unlike a folder without
        // write permission, this stops the open even when the tests run as root.
        QFile blocker(dir->filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        HistoryDatabase broken(blocker.fileName() + "/kestrova.db");
        // An expected message has to be announced before the call that logs it. The test also
        // fails if the message never comes, so this checks the warning and does not just hide it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Database open failed: "));
        QVERIFY(!broken.open());
        QVERIFY(!broken.isInitialized());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^loadSamples failed: "));
        // A store that did not open answers reads with empty lists, so callers need no check of
        // their own before loading.
        QVERIFY(broken.loadSamples("S", 10).isEmpty());
        QVERIFY(broken.loadAllAlerts(10).isEmpty());
        QString error;
        QVERIFY(!broken.backupTo(dir->filePath("b.db"), &error));
        QCOMPARE(error, "Database is not initialized.");
    }

    void notADatabaseIsLeftAlone()
    {
        const QString path = dir->filePath("notes.db");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // These bytes lack the SQLite file header. SQLite looks at the content only when a first
        // statement needs it, which is why the expected warning comes from the schema setup and
        // not from opening the file.
        f.write(QByteArray(4096, 'n'));
        f.close();
        HistoryDatabase other(path);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^SQL init failed: "));
        QVERIFY(!other.open());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The same bytes in the same length prove that the failed open wrote nothing into a file
        // that belongs to something else.
        QCOMPARE(f.readAll(), QByteArray(4096, 'n'));
    }

    void diskKey_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("location");
        QTest::addColumn<uint>("nvmeNamespace");
        QTest::addColumn<QString>("key");
        const QString usb = QStringLiteral("pci-0000:00:14.0-usb-2-1-0:0:0");
        QTest::newRow("trimmed serial") << "  WD-1 " << "M" << 0 << QString() << 0u << "WD-1";
        // The serial is trimmed before it is compared with N/A, but the model goes into the key
        // untrimmed: index 3 and "Disk " give "pd3_Disk " with the blank at the end.
        QTest::newRow("N/A with blanks") << " N/A " << "Disk " << 3 << QString() << 0u << "pd3_Disk ";
        // The comparison with N/A respects case, so the lower-case form counts as a real serial.
        QTest::newRow("lower-case n/a") << "n/a" << "M" << 0 << QString() << 0u << "n/a";
        QTest::newRow("nothing known") << "" << "" << 2 << QString() << 0u << "pd2_unknown";
        // If the key were put together by chained arg() calls, a later call would replace the %1
        // that came in with the model. The model text must come through as it is.
        QTest::newRow("percent in model") << "" << "M%1" << 4 << QString() << 0u << "pd4_M%1";
        // Where a disk without a serial sits does not shift with other disks.
        QTest::newRow("no serial, located") << "" << "Stick" << 5 << usb << 0u << "pd_" + usb + "_Stick";
        QTest::newRow("N/A, located, no model") << "N/A" << "" << 1 << usb << 0u << "pd_" + usb + "_unknown";
        QTest::newRow("serial wins over location") << "S9" << "Stick" << 5 << usb << 0u << "S9";
        // Namespaces of one controller share its serial; the first keeps the serial alone.
        QTest::newRow("namespace 1") << " S4EW " << "NVMe" << 0 << QString() << 1u << "S4EW";
        QTest::newRow("namespace 2") << " S4EW " << "NVMe" << 1 << QString() << 2u << "S4EW_ns2";
        QTest::newRow("namespace 12") << "S4EW" << "NVMe" << 1 << QString() << 12u << "S4EW_ns12";
        // Namespace 0 means the number is not known. It adds no suffix, just like namespace 1;
        // suffixes start with _ns2.
        QTest::newRow("namespace unknown") << "S4EW" << "NVMe" << 1 << QString() << 0u << "S4EW";
    }
    void diskKey()
    {
        QFETCH(QString, serial);
        QFETCH(QString, model);
        QFETCH(int, index);
        QFETCH(QString, location);
        QFETCH(uint, nvmeNamespace);
        DiskInfo disk = testsupport::DiskBuilder(index).serial(serial).model(model);
        disk.location = location;
        disk.nvmeNamespace = nvmeNamespace;
        // Keys are the link between a disk and its stored rows. A change in any of these results
        // would cut existing disks off from their history.
        QTEST(HistoryDatabase::diskKey(disk), "key");
    }

    // Disks behind one USB device with several LUNs (card reader slots, dock bays)
    // are keyed by their own serial whenever IDENTIFY read it; while only the bridge's
    // is known, LUN 0 has the bridge's serial alone and the others add their LUN. The
    // bridge key is the key the bay has.
    void diskKeyOfBridgeLuns_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("bridgeSerial");
        QTest::addColumn<int>("bridgeLun");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("bridgeKey");
        const QString bridge = QStringLiteral("000000001404");
        QTest::newRow("LUN 0, bridge's serial") << bridge << bridge << 0 << bridge << bridge;
        // The disk's serial equals the bridge's, so its own was not read. Two slots would then
        // share one key, and the suffix _lun1 keeps them apart.
        QTest::newRow("LUN 1, bridge's serial") << bridge << bridge << 1 << "000000001404_lun1" << "000000001404_lun1";
        // Both serials carry blanks here and are trimmed before use, so the suffix follows the
        // bare serial.
        QTest::newRow("LUN 3, trimmed") << " 000000001404 " << " 000000001404 " << 3 << "000000001404_lun3" << "000000001404_lun3";
        QTest::newRow("LUN 0, own serial") << "WD-WCC7K4HJ8N2L" << bridge << 0 << "WD-WCC7K4HJ8N2L" << bridge;
        // The two keys part here: the disk goes by its own serial without a LUN, while the bay
        // keeps the bridge's serial with _lun1.
        QTest::newRow("LUN 1, own serial") << "ZGY5K2P1" << bridge << 1 << "ZGY5K2P1" << "000000001404_lun1";
        QTest::newRow("no serial: the location tells") << "" << "" << 1 << "pd_pci-0000:00:14.0-usb-2-1-0:0:1_Reader"
                                                        << "pd_pci-0000:00:14.0-usb-2-1-0:0:1_Reader";
        // Without a bridge serial the bay falls back to location and model, the same form a disk
        // without a serial gets. The disk's own key is not affected.
        QTest::newRow("bridge without serial, own serial") << "ZGY5K2P1" << "" << 1 << "ZGY5K2P1"
                                                            << "pd_pci-0000:00:14.0-usb-2-1-0:0:1_Reader";
        // A LUN of -1 marks a disk that is not behind a bridge; there is no bay, so the bridge key
        // is empty.
        QTest::newRow("not behind a bridge") << "S1" << "" << -1 << "S1" << "";
    }
    void diskKeyOfBridgeLuns()
    {
        QFETCH(QString, serial);
        QFETCH(QString, bridgeSerial);
        QFETCH(int, bridgeLun);
        DiskInfo disk = testsupport::DiskBuilder(2).serial(serial).model(QStringLiteral("Reader"));
        disk.busType = BusUsb;
        // The same location serves every row. It shows up only in keys for which no serial is left
        // to use, so its last digit need not match bridgeLun in the other rows.
        disk.location = QStringLiteral("pci-0000:00:14.0-usb-2-1-0:0:1");
        disk.bridgeLun = bridgeLun;
        disk.bridgeSerial = bridgeSerial;
        QTEST(HistoryDatabase::diskKey(disk), "key");
        QTEST(HistoryDatabase::bridgeKey(disk), "bridgeKey");
    }

    void upsertKeepsFirstSeen()
    {
        DiskInfo d = disk("S1");
        db->upsertDiskProfile(d);
        // The serial, and with it the key, stays the same for both calls, so the second one
        // updates the row. The three days between them tell first_seen from last_seen.
        clock = clock.addDays(3);
        d.firmware = "FW2";
        d.sizeBytes = 1;
        db->upsertDiskProfile(d);
        // A single line of output also proves there is a single row. Firmware and capacity come
        // from the second call, first_seen still says 1 May and last_seen says 4 May.
        QCOMPARE(sqliteShell(dbFile(), "SELECT firmware, bus_type, media_type, capacity_bytes, first_seen, last_seen FROM disks"),
                 "FW2|SATA|HDD|1|2026-05-01T12:00:00.000Z|2026-05-04T12:00:00.000Z");
    }

    void samplesNewestLimitOldestFirst()
    {
        DiskInfo d = disk("S1");
        {
            // One transaction for all the inserts avoids a commit per sample. The inner block ends
            // it before the samples are read.
            HistoryDatabase::WriteBatch batch(*db);
            for (int i = 0; i < 600; ++i) {
                d.healthScore = i;
                db->insertSample(d);
                clock = clock.addSecs(300);
            }
            // This is the newest row of all, with score 97. A query that forgot to filter by disk
            // would return it as the last sample.
            db->insertSample(disk("OTHER"));
        }
        const QList<DiskSample> samples = db->loadSamples("S1", 500);
        QCOMPARE(samples.size(), 500);
        // Scores run from 0 to 599 in time order, so the newest 500 are 100 to 599. The limit has
        // to count from the newest end and the result then has to be turned round; limiting an
        // ascending query would give 0 to 499.
        QCOMPARE(samples.first().healthScore, 100);
        QCOMPARE(samples.last().healthScore, 599);
        QVERIFY(samples.first().sampledAt < samples.last().sampledAt);
        QCOMPARE(samples.last().bytesWritten, 0x7FFFFFFFFFFFULL);
        QCOMPARE(samples.last().reallocatedSectors, 8ULL);
        QCOMPARE(db->loadSamples("S1", 0).size(), 0);
        // A disk without attributes writes its sample row and no attribute rows.
        QCOMPARE(sqliteShell(dbFile(), "SELECT COUNT(*) FROM smart_attr_history"), "0");
    }

    // Stored UTC times come back as local wall-clock times of the same instant, for
    // every reader, on both sides of a daylight-saving change.
    void readsGiveLocalTime()
    {
        // Berlin is one hour ahead of UTC in January and two in July, so 10:00 UTC has to read as
        // 11:00 and as 12:00. One fixed offset for both would fail on one of the dates.
        const testsupport::ScopedTimeZone berlin("Europe/Berlin");
        const QDateTime winter(QDate(2026, 1, 15), QTime(10, 0), Qt::UTC);
        // The 250 milliseconds show that fractions of a second survive being stored as text.
        const QDateTime summer(QDate(2026, 7, 1), QTime(10, 0, 0, 250), Qt::UTC);
        for (const QDateTime& at : {winter, summer}) {
            // A sample takes its time from the clock, whereas alerts and benchmarks bring their
            // own. Setting both to the same instant lets one loop check all four readers.
            clock = at;
            db->insertSample(disk("S1", 1));
            db->insertAlert(AlertRecord{0, "S1", at, "temperature", "warning", "hot", false});
            BenchmarkResult bench;
            bench.testedAt = at;
            db->insertBenchmark("S1", bench);
        }
        const QList<DiskSample> samples = db->loadSamples("S1", 10);
        const QList<SmartAttrSample> attributes = db->loadSmartAttrSamples("S1", 1);
        const QList<AlertRecord> alerts = db->loadAlerts("S1", 10);
        const QList<BenchmarkResult> benchmarks = db->loadBenchmarks("S1", 10);

        const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz");
        const QStringList oldestFirst{"2026-01-15 11:00:00.000", "2026-07-01 12:00:00.250"};
        // Samples and attributes are read oldest first, alerts and benchmarks newest first, so the
        // expected list is needed in both directions.
        const QStringList newestFirst{oldestFirst[1], oldestFirst[0]};
        QCOMPARE(samples.size(), 2);
        QCOMPARE(attributes.size(), 2);
        QCOMPARE(alerts.size(), 2);
        QCOMPARE(benchmarks.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(samples[i].sampledAt.toString(format), oldestFirst[i]);
            QCOMPARE(attributes[i].sampledAt.toString(format), oldestFirst[i]);
            QCOMPARE(alerts[i].alertAt.toString(format), newestFirst[i]);
            QCOMPARE(benchmarks[i].testedAt.toString(format), newestFirst[i]);
        }
        // QDateTime equality compares instants whatever the time zone. Together with the text
        // comparisons above, this shows that both the moment and the local wall-clock form are
        // right.
        QCOMPARE(samples[0].sampledAt, winter);
        QCOMPARE(alerts[0].alertAt, summer);
    }

    // One stored row per table whose columns all differ: a reader that takes a value
    // from its neighbour's column reads a wrong number.
    void everyReaderKeepsItsColumnsApart()
    {
        const QString at = QStringLiteral("'2026-03-04T05:06:07.089Z'");
        // The rows are written in plain SQL so that no writer of the class takes part. The raw
        // value is 2^40 + 43 and the byte count is also beyond 32 bits. The fractions, such as
        // 33.75 and 21.125, are exact in binary, so they can be compared without rounding.
        QCOMPARE(sqliteShell(dbFile(),
                             "INSERT INTO sample_logs (disk_key, sampled_at, temperature_c, health_score, "
                             "reallocated_sectors, pending_sectors, uncorrectable_sectors, bytes_written) "
                             "VALUES ('D1', " + at + ", 41, 87, 3, 5, 7, 9000000000001);"
                             "INSERT INTO smart_attr_history (disk_key, sampled_at, attr_id, attr_name, current_val, "
                             "worst_val, raw_val) VALUES ('D1', " + at + ", 194, 'Temperature', 61, 52, 1099511627819);"
                             "INSERT INTO alerts (id, disk_key, alert_at, alert_type, severity, message, acknowledged) "
                             "VALUES (7, 'D1', " + at + ", 'pending_sectors', 'critical', 'D1: 5 pending', 0);"
                             "INSERT INTO benchmark_results (disk_key, tested_at, file_size_mb, seq_read_mbps, "
                             "seq_write_mbps, rand_read_4k_mbps, rand_write_4k_mbps, rand_read_4k_qd32_iops, "
                             "rand_write_4k_qd32_iops, test_path, summary) VALUES ('D1', " + at + ", 1024, 501.5, "
                             "402.25, 33.75, 21.125, 88000.5, 77000.25, '/mnt/data', 'read 501.5 MB/s');"),
                 QString());
        const QDateTime stored(QDate(2026, 3, 4), QTime(5, 6, 7, 89), Qt::UTC);

        const QList<DiskSample> samples = db->loadSamples("D1", 10);
        QCOMPARE(samples.size(), 1);
        QCOMPARE(samples[0].sampledAt, stored);
        QCOMPARE(samples[0].temperatureC, 41);
        QCOMPARE(samples[0].healthScore, 87);
        QCOMPARE(samples[0].reallocatedSectors, 3ULL);
        QCOMPARE(samples[0].pendingSectors, 5ULL);
        QCOMPARE(samples[0].uncorrectableSectors, 7ULL);
        QCOMPARE(samples[0].bytesWritten, 9000000000001ULL);

        const QList<SmartAttrSample> attributes = db->loadSmartAttrSamples("D1", 194);
        QCOMPARE(attributes.size(), 1);
        QCOMPARE(attributes[0].sampledAt, stored);
        QCOMPARE(attributes[0].attrId, 194);
        QCOMPARE(attributes[0].attrName, "Temperature");
        QCOMPARE(attributes[0].current, 61);
        QCOMPARE(attributes[0].worst, 52);
        QCOMPARE(attributes[0].raw, 1099511627819ULL);

        // The reader for one disk and the reader for all disks must both deliver the complete row,
        // so the same checks run on each result.
        for (const QList<AlertRecord>& alerts : {db->loadAlerts("D1", 10), db->loadAllAlerts(10)}) {
            QCOMPARE(alerts.size(), 1);
            // The id is set to 7 in the INSERT. Acknowledging an alert later relies on this id, so
            // it must be the stored one and not a position in the list.
            QCOMPARE(alerts[0].id, qint64(7));
            QCOMPARE(alerts[0].diskKey, "D1");
            QCOMPARE(alerts[0].alertAt, stored);
            QCOMPARE(alerts[0].alertType, "pending_sectors");
            QCOMPARE(alerts[0].severity, "critical");
            QCOMPARE(alerts[0].message, "D1: 5 pending");
            QCOMPARE(alerts[0].acknowledged, false);
        }

        const QList<BenchmarkResult> benchmarks = db->loadBenchmarks("D1", 10);
        QCOMPARE(benchmarks.size(), 1);
        QCOMPARE(benchmarks[0].testedAt, stored);
        QCOMPARE(benchmarks[0].fileSizeMB, 1024);
        QCOMPARE(benchmarks[0].seqReadMBps, 501.5);
        QCOMPARE(benchmarks[0].seqWriteMBps, 402.25);
        QCOMPARE(benchmarks[0].rand4kReadMBps, 33.75);
        QCOMPARE(benchmarks[0].rand4kWriteMBps, 21.125);
        QCOMPARE(benchmarks[0].rand4kQd32ReadIops, 88000.5);
        QCOMPARE(benchmarks[0].rand4kQd32WriteIops, 77000.25);
        QCOMPARE(benchmarks[0].testPath, "/mnt/data");
        QCOMPARE(benchmarks[0].summary, "read 501.5 MB/s");
    }

    // The writers' counterpart: each value lands in its own column.
    void everyWriterFillsItsOwnColumns()
    {
        DiskInfo d = disk("W1");
        // Values that go into the same table differ from one another, so two swapped columns
        // cannot pass unnoticed.
        d.temperatureC = 42;
        d.healthScore = 88;
        d.reallocatedSectors = 4;
        d.pendingSectors = 6;
        d.uncorrectableSectors = 9;
        d.bytesWritten = 123456789012345ULL;
        d.attributes = {SmartAttribute{197, "Current Pending Sector Count", 99, 95, 0, "Old age", 6, "Warning"}};
        db->upsertDiskProfile(d);
        db->insertSample(d);
        db->insertAlert(AlertRecord{0, "W1", clock, "temperature", "warning", "W1: 42 C", false});
        // The empty braces at the end are the list of read samples, which has no column among
        // those checked below.
        db->insertBenchmark("W1", BenchmarkResult{clock, 512, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, "/srv", "sum", {}});

        const QString at = "2026-05-01T12:00:00.000Z";
        // A disk seen for the first time has equal first_seen and last_seen. The clock is not
        // moved in this test, so a single time string fits every table.
        QCOMPARE(sqliteShell(dbFile(), "SELECT disk_key, serial_number, model, firmware, bus_type, media_type, "
                                       "capacity_bytes, device_path, first_seen, last_seen FROM disks"),
                 "W1|W1|Model X|FW1|SATA|HDD|4000787030016|\\\\.\\PhysicalDrive1|" + at + "|" + at);
        QCOMPARE(sqliteShell(dbFile(), "SELECT disk_key, sampled_at, temperature_c, health_score, reallocated_sectors, "
                                       "pending_sectors, uncorrectable_sectors, bytes_written FROM sample_logs"),
                 "W1|" + at + "|42|88|4|6|9|123456789012345");
        // The attribute's threshold of 0 and its status text are not among these columns; id,
        // name, current, worst and raw are what the history is checked for.
        QCOMPARE(sqliteShell(dbFile(), "SELECT disk_key, sampled_at, attr_id, attr_name, current_val, worst_val, raw_val "
                                       "FROM smart_attr_history"),
                 "W1|" + at + "|197|Current Pending Sector Count|99|95|6");
        QCOMPARE(sqliteShell(dbFile(), "SELECT disk_key, alert_at, alert_type, severity, message, acknowledged FROM alerts"),
                 "W1|" + at + "|temperature|warning|W1: 42 C|0");
        QCOMPARE(sqliteShell(dbFile(), "SELECT disk_key, tested_at, file_size_mb, seq_read_mbps, seq_write_mbps, "
                                       "rand_read_4k_mbps, rand_write_4k_mbps, rand_read_4k_qd32_iops, "
                                       "rand_write_4k_qd32_iops, test_path, summary FROM benchmark_results"),
                 "W1|" + at + "|512|1.5|2.5|3.5|4.5|5.5|6.5|/srv|sum");
    }

    void unknownTemperatureStaysUnknown()
    {
        DiskInfo d = disk("S1");
        // -1 stands for no reading. It has to survive storage, since a 0 in its place would look
        // like a measured temperature.
        d.temperatureC = -1;
        db->insertSample(d);
        QCOMPARE(db->loadSamples("S1", 10).value(0).temperatureC, -1);
    }

    void attributesShareTheSampleTime()
    {
        db->insertSample(disk("S1", 30));
        QCOMPARE(sqliteShell(dbFile(), "SELECT COUNT(*), COUNT(DISTINCT sampled_at) FROM smart_attr_history"), "30|1");
        // Time and disk key are what ties an attribute row to its sample. Joining on both must
        // find exactly one partner for attribute 5; a time that differed even by a millisecond
        // would find none.
        QCOMPARE(sqliteShell(dbFile(), "SELECT COUNT(*) FROM sample_logs s JOIN smart_attr_history a "
                                       "ON a.sampled_at = s.sampled_at AND a.disk_key = s.disk_key WHERE a.attr_id = 5"),
                 "1");
        const QList<SmartAttrSample> rows = db->loadSmartAttrSamples("S1", 5);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].attrId, 5);
        QCOMPARE(rows[0].attrName, "Attr 5");
        QCOMPARE(rows[0].raw, quint64(4) << 40);
    }

    // Each sample commits with its attribute rows; a write batch commits a whole cycle once.
    void commitsGroupSampleAndCycle()
    {
        db->insertSample(disk("S1", 30));
        // Outside a batch the sample is committed when insertSample returns, so the other process
        // sees all 30 rows at once.
        QCOMPARE(sqliteShell(dbFile(), "SELECT COUNT(*) FROM smart_attr_history"), "30");
        {
            HistoryDatabase::WriteBatch batch(*db);
            db->upsertDiskProfile(disk("S2"));
            db->insertSample(disk("S2", 30));
            db->insertSample(disk("S3", 30));
            // Two more samples have been inserted, but the transaction is still open, so the shell
            // keeps seeing the earlier 30 rows.
            QCOMPARE(sqliteShell(dbFile(), "SELECT COUNT(*) FROM smart_attr_history"), "30");
        }
        // Leaving the block destroys the batch and commits it: 30 rows from before plus 2 × 30
        // make 90.
        QCOMPARE(sqliteShell(dbFile(), "SELECT COUNT(*) FROM smart_attr_history"), "90");
        // Of the three disks only S2 had its profile written. Samples of S1 and S3 are stored
        // without a row in disks.
        QCOMPARE(sqliteShell(dbFile(), "SELECT COUNT(*) FROM disks"), "1");
    }

    // A statement that fails (disk full, I/O error, busy; here a trigger of the test)
    // leaves nothing of its sample, and inside a write batch nothing of the cycle.
    void failedStatementRollsWholeSampleBack_data()
    {
        QTest::addColumn<QString>("trigger");
        // The failing disk has attributes 1 to 3, so the rows cover a failure at the first, middle
        // and last attribute. The last is the hardest case, because the sample and two attributes
        // have been written by then.
        const QString attributeRow = "BEFORE INSERT ON smart_attr_history WHEN NEW.disk_key = 'S1' AND NEW.attr_id = %1";
        QTest::newRow("sample row") << "BEFORE INSERT ON sample_logs WHEN NEW.disk_key = 'S1'";
        QTest::newRow("first attribute row") << attributeRow.arg(1);
        QTest::newRow("middle attribute row") << attributeRow.arg(2);
        QTest::newRow("last attribute row") << attributeRow.arg(3);
    }
    void failedStatementRollsWholeSampleBack()
    {
        QFETCH(QString, trigger);
        // Stored before the trigger exists, this sample sets the baseline of 1 sample and 3
        // attribute rows that each later failure must leave as it is.
        QVERIFY(db->insertSample(disk("S1", 3)));
        // Fails every write of disk S1 from now on.
        QCOMPARE(sqliteShell(dbFile(), "CREATE TRIGGER injected " + trigger
                                           + " BEGIN SELECT RAISE(ABORT, 'injected failure'); END"),
                 QString());
        const QRegularExpression failure("^(insertSample|insertSmartAttrSamples) failed: .*injected failure");
        // The order is disks, samples, attribute rows, alerts. Reading through the shell means
        // that only committed rows count.
        const auto counts = [this] {
            return sqliteShell(dbFile(), "SELECT (SELECT COUNT(*) FROM disks), (SELECT COUNT(*) FROM sample_logs), "
                                         "(SELECT COUNT(*) FROM smart_attr_history), (SELECT COUNT(*) FROM alerts)");
        };

        QTest::ignoreMessage(QtWarningMsg, failure);
        QVERIFY(!db->insertSample(disk("S1", 3)));
        // Still the baseline: neither the sample row nor the attributes inserted before the
        // failing one remain.
        QCOMPARE(counts(), "0|1|3|0");

        {
            HistoryDatabase::WriteBatch batch(*db);
            QVERIFY(db->upsertDiskProfile(disk("S2")));
            // These writes for S2 succeed and are not touched by the trigger, yet they have to go
            // too once S1 fails in the same batch.
            QVERIFY(db->insertSample(disk("S2", 3)));
            QTest::ignoreMessage(QtWarningMsg, failure);
            QTest::ignoreMessage(QtWarningMsg, "History writes of this cycle rolled back");
            QVERIFY(!db->insertSample(disk("S1", 3)));
            QVERIFY(batch.failed());
            QTest::ignoreMessage(QtWarningMsg, "insertAlert failed: the writes of this cycle were rolled back");
            // The transaction is already rolled back here. If this write were let through, it
            // would commit on its own and leave an alert from a cycle whose other data is gone, so
            // the rest of the batch refuses writes.
            QVERIFY(!db->insertAlert(AlertRecord{0, "S2", clock, "temperature", "warning", "m", false}));
        }
        QCOMPARE(counts(), "0|1|3|0");
        QCOMPARE(sqliteShell(dbFile(), "PRAGMA integrity_check"), "ok");

        // Once the cause is gone, writing goes on normally.
        QCOMPARE(sqliteShell(dbFile(), "DROP TRIGGER injected"), QString());
        QVERIFY(db->insertSample(disk("S1", 3)));
        // One more sample and three more attribute rows on top of the baseline show that the
        // failed batch left no open transaction or lasting error state behind.
        QCOMPARE(counts(), "0|2|6|0");
    }

    void writeAheadLogKeepsBackupsComplete()
    {
        QVERIFY(db->useWriteAheadLog());
        QCOMPARE(sqliteShell(dbFile(), "PRAGMA journal_mode"), "wal");
        db->insertSample(disk("S1", 4));
        const QString target = dir->filePath("wal-backup.db");
        QString error;
        QVERIFY2(db->backupTo(target, &error), qPrintable(error));
        // In this mode committed rows may still be only in the -wal file. A copy of the main file
        // alone could miss them, so the backup is checked for all 4 rows.
        QCOMPARE(sqliteShell(target, "SELECT COUNT(*) FROM smart_attr_history"), "4");
        // The log is part of the live database, so it is refused as a target just like the main
        // file.
        QVERIFY(!db->backupTo(dbFile() + "-wal", &error));
    }

    void attributeHistoryCappedAt500()
    {
        const QList<SmartAttribute> attrs = {SmartAttribute{194, "Temperature", 0, 0, 0, "", 0, "OK"}};
        QList<SmartAttribute> one = attrs;
        // The batch stays open until the test ends. Loading below works because it uses the same
        // connection, which sees its own uncommitted rows.
        HistoryDatabase::WriteBatch batch(*db);
        for (int i = 0; i < 520; ++i) {
            one[0].current = i;
            db->insertSmartAttrSamples("S1", clock.addSecs(i * 60), one);
        }
        const QList<SmartAttrSample> rows = db->loadSmartAttrSamples("S1", 194);
        QCOMPARE(rows.size(), 500);
        // Of the values 0 to 519 the newest 500 are 20 to 519, handed back oldest first.
        QCOMPARE(rows.first().current, 20);
        QCOMPARE(rows.last().current, 519);
    }

    void alertsNewestFirstAndAcknowledged()
    {
        for (int i = 0; i < 5; ++i) {
            AlertRecord a;
            a.id = 999; // ignored
            // Alerts 1 and 3 go to S1; 0, 2 and 4 go to system, so the list for one disk differs
            // from the list for all.
            a.diskKey = i % 2 ? "S1" : "system";
            a.alertAt = clock.addSecs(i);
            a.alertType = "temperature";
            a.severity = "warning";
            // The apostrophes and the SQL inside the message must be stored as plain text. Pasted
            // into a statement, they would end the string early.
            a.message = QStringLiteral("S1: it's hot '%1'; DROP TABLE alerts;--").arg(i);
            a.acknowledged = true; // ignored: new rows are unacknowledged
            db->insertAlert(a);
        }
        const QList<AlertRecord> all = db->loadAllAlerts(3);
        QCOMPARE(all.size(), 3);
        // The limit of 3 keeps the newest alerts, so the first one is number 4.
        QCOMPARE(all[0].message, "S1: it's hot '4'; DROP TABLE alerts;--");
        QVERIFY(!all[0].acknowledged);
        const QList<AlertRecord> s1 = db->loadAlerts("S1", 100);
        QCOMPARE(s1.size(), 2);
        QCOMPARE(s1[0].alertAt, clock.addSecs(3).toLocalTime());

        // The list is newest first, so index 1 is alert number 1. Its id comes from the database,
        // as the 999 set above is not used.
        QVERIFY(db->setAlertAcknowledged(s1[1].id));
        QCOMPARE(db->loadAlerts("S1", 100)[1].acknowledged, true);
        // From here on a warning fails the test: an unknown id has to give false quietly, since it
        // is not a database error.
        QTest::failOnWarning(QRegularExpression(".*"));
        QVERIFY(!db->setAlertAcknowledged(123456));
        QVERIFY(db->acknowledgeAllAlerts());
        // Index 4 is the oldest alert, which belongs to system and was not acknowledged singly, so
        // this shows the call covers every disk.
        QVERIFY(db->loadAllAlerts(10)[4].acknowledged);
        QVERIFY(db->clearAlerts());
        QVERIFY(db->loadAllAlerts(10).isEmpty());
    }

    // Repeating texts are shared between rows when read back: every row must still
    // carry its own values, also past the number of distinct values remembered.
    void alertTextsOfManyDisksKeepTheirRows()
    {
        const QStringList types = {"temperature", "health_drop", "pending_sectors"};
        HistoryDatabase::WriteBatch batch(*db);
        for (int i = 0; i < 60; ++i) {
            AlertRecord a;
            // There are 30 different keys, each used twice: alerts 29 and 59 both belong to
            // DISK-29-é. The accent also checks that text beyond ASCII survives.
            a.diskKey = QStringLiteral("DISK-%1-é").arg(i % 30);
            a.alertAt = clock.addSecs(i);
            a.alertType = types.at(i % 3);
            a.severity = i % 4 ? "warning" : "critical";
            a.message = QStringLiteral("alert %1").arg(i);
            db->insertAlert(a);
        }
        const QList<AlertRecord> all = db->loadAllAlerts(500);
        QCOMPARE(all.size(), 60);
        for (int row = 0; row < all.size(); ++row) {
            // Each expected value is worked out again from the alert's number. Row 0 is alert 59:
            // disk 29, type index 59 % 3 = 2, and a warning because 59 % 4 is 3.
            const int i = 59 - row; // newest first
            QCOMPARE(all[row].diskKey, QStringLiteral("DISK-%1-é").arg(i % 30));
            QCOMPARE(all[row].alertType, types.at(i % 3));
            QCOMPARE(all[row].severity, QString(i % 4 ? "warning" : "critical"));
            QCOMPARE(all[row].message, QStringLiteral("alert %1").arg(i));
        }
    }

    void benchmarksNewestFirst()
    {
        for (int i = 0; i < 3; ++i) {
            BenchmarkResult r;
            r.testedAt = clock.addDays(i);
            r.fileSizeMB = 256 * (i + 1);
            r.seqReadMBps = 100.25 + i;
            r.rand4kQd32WriteIops = 12345.5;
            r.testPath = "C:\\";
            r.summary = "ok";
            // The single readings of a run are not stored, so the list has to come back empty even
            // though it is filled here.
            r.seqReadSamples = {1, 2};
            db->insertBenchmark("S1", r);
        }
        const QList<BenchmarkResult> rows = db->loadBenchmarks("S1", 2);
        QCOMPARE(rows.size(), 2);
        // The limit of 2 keeps the later runs. The newest is i = 2, with 256 × 3 = 768 MB and
        // 100.25 + 2 = 102.25 MB/s.
        QCOMPARE(rows[0].fileSizeMB, 768);
        QCOMPARE(rows[0].seqReadMBps, 102.25);
        QCOMPARE(rows[0].rand4kQd32WriteIops, 12345.5);
        QCOMPARE(rows[0].testPath, "C:\\");
        QVERIFY(rows[0].seqReadSamples.isEmpty());
    }

    void backupToAPathWithAQuote()
    {
        db->insertSample(disk("S1", 3));
        // An apostrophe ends a string literal in SQL, so a path put into a statement without
        // escaping would break there.
        const QString target = dir->filePath("it's a backup.db");
        QString error;
        QVERIFY2(db->backupTo(target, &error), qPrintable(error));
        QCOMPARE(sqliteShell(target, "SELECT COUNT(*) FROM smart_attr_history"), "3");
        // No file with the part before the apostrophe as its name may appear, which would mean
        // that the path was cut.
        QVERIFY(!QFile::exists(dir->filePath("it")));
    }

    void backupReplacesAnExistingFile()
    {
        db->insertSample(disk("S1"));
        const QString target = dir->filePath("old-backup.db");
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The old content is not even a database, so the new backup has to take its place and
        // cannot be written into it.
        f.write("stale");
        f.close();
        QString error;
        QVERIFY2(db->backupTo(target, &error), qPrintable(error));
        QCOMPARE(sqliteShell(target, "SELECT COUNT(*) FROM sample_logs"), "1");
        // An empty path is refused with a message of its own.
        QVERIFY(!db->backupTo(QString(), &error));
        QCOMPARE(error, "Backup path is empty.");
    }

    void backupNeverTouchesTheLiveDatabase_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("same path") << "kestrova.db";
        // The path differs as text but leads to the same file, so comparing strings is not enough.
        // The folder sub is created in the test so that the path resolves.
        QTest::newRow("dotted path") << "./sub/../kestrova.db";
        // A symbolic link to the database: writing through it would overwrite the history.
        QTest::newRow("link") << "link.db";
        // SQLite looks for its rollback journal under this name, so a backup placed there could be
        // taken for one.
        QTest::newRow("journal") << "kestrova.db-journal";
    }
    void backupNeverTouchesTheLiveDatabase()
    {
        QFETCH(QString, target);
        QDir().mkpath(dir->filePath("sub"));
        QVERIFY(QFile::link(dbFile(), dir->filePath("link.db")));
        db->insertSample(disk("S1", 2));
        QString error;
        QVERIFY(!db->backupTo(dir->filePath(target), &error));
        QVERIFY(error.contains("history database itself"));
        // A refusal alone is not enough: the sample and, below, its two attribute rows must still
        // be there, so the target was not emptied before the check.
        QCOMPARE(db->loadSamples("S1", 10).size(), 1);
        QCOMPARE(sqliteShell(dbFile(), "SELECT COUNT(*) FROM smart_attr_history"), "2");
    }

    // Another local user must neither read the history nor swap it.
    void filesArePrivateWhateverTheUmask()
    {
        // With a umask of 0 the system takes no permission bits away, so the private modes checked
        // below must come from the code itself.
        const testsupport::ScopedUmask open(0);
        const QString folder = dir->filePath("data/Kestrova");
        // Neither data nor Kestrova exists yet, so open has to create both folders, and both are
        // checked.
        HistoryDatabase fresh(folder + "/kestrova.db");
        QVERIFY(fresh.open());
        {
            // The rollback journal lives while a transaction writes.
            const HistoryDatabase::WriteBatch batch(fresh);
            fresh.insertSample(disk("S1"));
            // The first write of the transaction creates the journal, and the commit removes it in
            // the default mode, so its mode can only be checked inside the batch.
            QCOMPARE(testsupport::fileMode(folder + "/kestrova.db-journal"), 0600);
        }
        QCOMPARE(testsupport::fileMode(dir->filePath("data")), 0700);
        QCOMPARE(testsupport::fileMode(folder), 0700);
        QCOMPARE(testsupport::fileMode(folder + "/kestrova.db"), 0600);
        // SQLite cannot switch to the write-ahead log inside a transaction, so the batch has to be
        // over before this call.
        QVERIFY(fresh.useWriteAheadLog());
        // A write after the switch makes sure the -wal and -shm files exist when their modes are
        // read.
        fresh.insertSample(disk("S1"));
        QCOMPARE(testsupport::fileMode(folder + "/kestrova.db-wal"), 0600);
        QCOMPARE(testsupport::fileMode(folder + "/kestrova.db-shm"), 0600);
        QString error;
        QVERIFY2(fresh.backupTo(dir->filePath("exported.db"), &error), qPrintable(error));
        // An export holds the same history as the database, so it gets the same private mode.
        QCOMPARE(testsupport::fileMode(dir->filePath("exported.db")), 0600);
    }

    void failedBackupKeepsHistory()
    {
        db->insertSample(disk("S1"));
        QString error;
        // The folders of the target do not exist and the backup does not create them, so it fails
        // with a message for the user while the open database goes on working.
        QVERIFY(!db->backupTo(dir->filePath("missing/folder/b.db"), &error));
        QVERIFY(error.startsWith("Backup failed: "));
        QCOMPARE(db->loadSamples("S1", 10).size(), 1);
    }
};

KESTROVA_TEST_CLASS(HistoryDatabaseTest)
#include "test_historydatabase.moc"
