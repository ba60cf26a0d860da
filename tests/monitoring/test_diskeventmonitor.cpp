/*
 * Drives a disk event watcher pass by pass and checks what it reports and which record number it
 * keeps as its mark. Tests put records into a simulated log or write kernel log text to a file,
 * call poll(), and read the list of events from the eventsDetected signal. The first successful
 * pass over a log only sets the mark. Later passes report watched disk records above it, newest
 * first, so a record meant to be reported must be written after the baseline. The last tests cover
 * the step before the watcher, turning kernel lines into records, and the step after it, turning
 * events into alerts.
 */
#include "platform/linux/kernellogevents.h"
#include "platform/system/systemlog.h"
#include "services/alerts/windowsdiskeventmonitor.h"
#include "services/monitoring/cyclealerts.h"
#include "support/testregistry.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

using platform::SimSystemLog;
using platform::SystemLogRecord;

namespace {

// Identifier and source decide whether the watcher reports the record. An empty message stands for
// a log that keeps no text, which makes the watcher word the alert itself.
SystemLogRecord logRecord(quint32 number, quint32 identifier, const QString& source, const QString& message = {})
{
    SystemLogRecord record;
    record.recordNumber = number;
    record.eventIdentifier = identifier;
    record.source = source;
    record.message = message;
    // The time grows with the number, one second per record, so a test can work out the time it
    // expects: record 12345 lies 12345 seconds after 08:00 UTC, at 11:25:45.
    record.timeGenerated = QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC).toSecsSinceEpoch() + number;
    return record;
}

// A watcher over its own simulated log, enabled and with its baseline taken.
struct Watch {
    // The order of these three members matters: the monitor is built from the log and the spy from
    // the monitor, and they are destroyed in reverse. The log is shared with the monitor, so
    // records appended through this pointer show up in its next pass.
    std::shared_ptr<SimSystemLog> log = std::make_shared<SimSystemLog>();
    WindowsDiskEventMonitor monitor{nullptr, log};
    QSignalSpy spy{&monitor, &WindowsDiskEventMonitor::eventsDetected};

    explicit Watch(quint32 newestBefore = 100)
    {
        // An empty log gives no baseline, so one record has to be there first. It is a watched
        // disk event on purpose: if the baseline failed to cover it, it would turn up in the first
        // pass.
        log->append(logRecord(newestBefore, 7, "disk"));
        monitor.enabled = true;
        QVERIFY(monitor.captureBaseline());
    }
    QList<WindowsDiskEventRecord> pass()
    {
        // Clearing first makes both the returned list and a later spy.count() speak of this pass
        // alone.
        spy.clear();
        monitor.poll();
        // An empty list is returned when no signal came, since first() must not be called on an
        // empty spy. A caller that needs to tell silence from a signal with an empty list checks
        // spy.count() as well.
        return spy.isEmpty() ? QList<WindowsDiskEventRecord>{}
                             : spy.first().first().value<QList<WindowsDiskEventRecord>>();
    }
};

// Keeps the order of the events, so a comparison checks which records were reported and in what
// order at once.
QStringList numbers(const QList<WindowsDiskEventRecord>& events)
{
    QStringList list;
    for (const WindowsDiskEventRecord& event : events)
        list << QString::number(event.recordNumber);
    return list;
}

QString fixture(const char* name)
{
    // The fixture directory macro has to expand to a string literal, because it is joined with the
    // subdirectory at compile time.
    return QStringLiteral(KESTROVA_TEST_FIXTURES "/systemlog/") + QLatin1String(name);
}

} // namespace

// Each private slot is a test of its own, and a slot ending in _data supplies the rows for the
// slot of the same name. The class has no fields, so no log, mark or signal carries over from one
// test to the next.
class DiskEventMonitorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void constructedIdle()
    {
        // Construction alone starts nothing: the timer is a repeating one but stands still, and
        // the mark of 0 means nothing while hasBaseline is false.
        WindowsDiskEventMonitor monitor(nullptr, std::make_shared<SimSystemLog>());
        QVERIFY(!monitor.enabled);
        QVERIFY(!monitor.hasBaseline);
        QCOMPARE(monitor.lastRecordNumber, 0u);
        QVERIFY(!monitor.timer->isActive());
        QVERIFY(!monitor.timer->isSingleShot());
    }

    void sourceAndIdFilters_data()
    {
        // The accepted names differ in letter case and some carry a longer provider prefix, such
        // as Microsoft-Windows-StorPort. The last two rows are system sources that must be turned
        // away.
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("diskSource");
        QTest::newRow("Disk") << "Disk" << true;
        QTest::newRow("volsnap") << "volsnap" << true;
        QTest::newRow("Microsoft-Windows-StorPort") << "Microsoft-Windows-StorPort" << true;
        QTest::newRow("Ntfs") << "Microsoft-Windows-Ntfs" << true;
        QTest::newRow("partmgr") << "partmgr" << true;
        QTest::newRow("fvevol") << "FVE" << true;
        QTest::newRow("spaceport") << "spaceport" << true;
        QTest::newRow("Service Control Manager") << "Service Control Manager" << false;
        QTest::newRow("kernel") << "kernel" << false;
    }

    void sourceAndIdFilters()
    {
        QFETCH(QString, source);
        QFETCH(bool, diskSource);
        QCOMPARE(isDiskEventSource(source), diskSource);
        QList<quint16> watched;
        // The counter is wider than the ID: a 16-bit one would wrap from 65535 to 0 and the loop
        // would never end.
        for (quint32 id = 0; id <= 0xFFFF; ++id) {
            if (isWatchedDiskEventId(quint16(id)))
                watched << quint16(id);
        }
        // The sweep over every 16-bit ID makes this the complete list, in ascending order. An ID
        // added to or removed from the filter has to be changed here too.
        QCOMPARE(watched, QList<quint16>({7, 9, 11, 15, 51, 52, 55, 57, 129, 140, 153, 157, 161}));
    }

    void newEventsNewestFirst()
    {
        // The mark starts at 12344. Of the five records that follow, 12346 drops out by its ID and
        // 12348 by its source, which leaves three.
        Watch w(12344);
        w.log->append(logRecord(12345, 7, "disk sdb",
                                "critical medium error, dev sdb, sector 2048 op 0x0:(READ) flags 0x0 phys_seg 1"));
        w.log->append(logRecord(12346, 10, "disk")); // not a watched ID
        w.log->append(logRecord(12347, 0xC004000B, "storahci")); // severity bits set, ID 11
        w.log->append(logRecord(12348, 7, "Service Control Manager")); // not a disk source
        w.log->append(logRecord(12349, 153, "disk"));
        const QList<WindowsDiskEventRecord> events = w.pass();
        QCOMPARE(numbers(events), QStringList({"12349", "12347", "12345"}));
        // The newest event comes first, so the last one is the oldest, record 12345.
        const WindowsDiskEventRecord& first = events.last();
        // The alert text is the log's own line; the ID and the source only sort the record.
        QCOMPARE(first.message,
                 QStringLiteral("Kernel log: critical medium error, dev sdb, sector 2048 op 0x0:(READ) flags 0x0 phys_seg 1"));
        QCOMPARE(first.eventId, quint16(7));
        QCOMPARE(first.source, QStringLiteral("disk sdb"));
        // A log that keeps no text for a record: the source it was sorted under.
        QCOMPARE(events.at(1).message, QStringLiteral("Kernel log: storahci reported a problem (record 12347)"));
        QCOMPARE(first.time, QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC).addSecs(12345).toLocalTime());
        // Only the low 16 bits of the identifier count: 0xC004000B leaves 0x000B, which is 11.
        // Compared whole, it would match no watched ID.
        QCOMPARE(events.at(1).eventId, quint16(11));
        QCOMPARE(w.monitor.lastRecordNumber, 12349u);

        // Nothing new: no signal; an unwatched record still moves the mark.
        QVERIFY(w.pass().isEmpty());
        // The empty list from pass() would also fit a signal without events; the count proves that
        // none was sent.
        QCOMPARE(w.spy.count(), 0);
        w.log->append(logRecord(12350, 10, "disk"));
        QVERIFY(w.pass().isEmpty());
        QCOMPARE(w.monitor.lastRecordNumber, 12350u);
    }

    // The walk reads batch after batch and stops at the mark.
    void walksSeveralBatches()
    {
        Watch w(10);
        // Batches of two split the seven new records unevenly, so the last batch holds record 11
        // together with record 10, the mark. The walk has to keep the one and drop the other.
        w.log->batchSize = 2;
        for (quint32 n = 11; n <= 17; ++n)
            w.log->append(logRecord(n, 51, "disk"));
        QCOMPARE(numbers(w.pass()), QStringList({"17", "16", "15", "14", "13", "12", "11"}));
    }

    void disabledReadsNothing()
    {
        auto log = std::make_shared<SimSystemLog>();
        log->append(logRecord(5, 51, "disk"));
        WindowsDiskEventMonitor monitor(nullptr, log);
        QSignalSpy spy(&monitor, &WindowsDiskEventMonitor::eventsDetected);
        monitor.poll();
        // A disabled watcher does not even open the log, so the pass leaves no baseline behind.
        QCOMPARE(log->opens, 0);
        QVERIFY(!monitor.hasBaseline);

        // Enabled for the first time: the baseline keeps every earlier event out.
        monitor.enabled = true;
        // Record 5 is a watched disk event, yet this pass only takes it as the mark.
        monitor.poll();
        QVERIFY(monitor.hasBaseline);
        QCOMPARE(spy.count(), 0);

        // Paused and enabled again: what was written during the pause is reported.
        monitor.enabled = false;
        log->append(logRecord(6, 51, "disk"));
        // The pass made while disabled must leave the mark at 5. If it moved to 6, the event
        // written during the pause would be lost.
        monitor.poll();
        monitor.enabled = true;
        monitor.poll();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(numbers(spy.first().first().value<QList<WindowsDiskEventRecord>>()), QStringList{"6"});
    }

    void logThatCannotBeReadYet()
    {
        auto log = std::make_shared<SimSystemLog>();
        log->openable = false;
        WindowsDiskEventMonitor monitor(nullptr, log);
        monitor.enabled = true;
        // A log that cannot be opened makes captureBaseline() return false, and poll() leaves the
        // watcher without a baseline instead of settling on a mark of 0.
        QVERIFY(!monitor.captureBaseline());
        monitor.poll();
        QVERIFY(!monitor.hasBaseline);

        // An empty log gives no baseline either; every pass tries again.
        log->openable = true;
        monitor.poll();
        QVERIFY(!monitor.hasBaseline);
        log->append(logRecord(3, 51, "disk"));
        // The spy is in place before the pass that takes the baseline, so a count of 0 shows that
        // record 3 became the mark and was not reported.
        QSignalSpy spy(&monitor, &WindowsDiskEventMonitor::eventsDetected);
        monitor.poll();
        QVERIFY(monitor.hasBaseline);
        QCOMPARE(monitor.lastRecordNumber, 3u);
        QCOMPARE(spy.count(), 0);
    }

    // Cleared log, numbering started again: the watcher does not go silent until the
    // new numbers pass the old mark; it reports what the new log holds and takes its
    // newest record as the mark.
    void clearedLogTakesANewBaseline()
    {
        Watch w(5000);
        w.log->clear();
        // The newest number drops from 5000 to 2 here. Record 1 has an unwatched ID, so only
        // record 2 is reported from the new log.
        w.log->append(logRecord(1, 104, "EventLog"));
        w.log->append(logRecord(2, 51, "disk"));
        QCOMPARE(numbers(w.pass()), QStringList{"2"});
        QCOMPARE(w.monitor.lastRecordNumber, 2u);
        // Record 3 is above the new mark of 2 but far below 5000. It is reported only because the
        // mark moved down with the cleared log.
        w.log->append(logRecord(3, 153, "disk"));
        QCOMPARE(numbers(w.pass()), QStringList{"3"});
        QVERIFY(w.pass().isEmpty());
    }

    void timerDrivesThePolls()
    {
        Watch w(1);
        w.log->append(logRecord(2, 55, "Ntfs"));
        // The short interval keeps the test quick. QTRY_COMPARE runs the event loop, which the
        // timer needs in order to fire. The first pass moves the mark to 2, so further ticks send
        // no second signal and the count stays at 1.
        w.monitor.timer->setInterval(1);
        w.monitor.timer->start();
        QTRY_COMPARE(w.spy.count(), 1);
        w.monitor.timer->stop();
    }

    void simFixtureFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("system-log.json");
        // Replaces the whole file. The QFile is closed when the lambda ends, which flushes the
        // text before the next poll reads it. A failed QVERIFY leaves only the lambda.
        auto write = [&](const QByteArray& json) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(json);
        };
        // The record has no message, which the format allows. It is a watched event, but as the
        // newest one at the first pass it becomes the mark.
        write(R"({"records": [{"record": 40, "eventId": 7, "source": "disk", "time": "2026-03-01T08:00:00Z"}]})");
        auto log = std::make_shared<SimSystemLog>();
        log->setFixtureFile(path);
        WindowsDiskEventMonitor monitor(nullptr, log);
        QSignalSpy spy(&monitor, &WindowsDiskEventMonitor::eventsDetected);
        monitor.enabled = true;
        monitor.poll();
        QCOMPARE(monitor.lastRecordNumber, 40u);
        // The raw string needs its own delimiter, because the message ends in a parenthesis
        // followed by a quote, which would close a plain raw string. Record 40 stays in the file
        // and must not be reported; record 41 shows that the file is read again for a later pass.
        write(R"json({"records": [{"record": 40, "eventId": 7, "source": "disk", "time": "2026-03-01T08:00:00Z"},
                              {"record": 41, "eventId": 3221487667, "source": "disk sdc", "time": "2026-03-01T08:05:00Z",
                               "message": "I/O error, dev sdc, sector 0 op 0x0:(READ)"}]})json");
        monitor.poll();
        QCOMPARE(spy.count(), 1);
        const auto events = spy.first().first().value<QList<WindowsDiskEventRecord>>();
        // 3221487667 is 0xC0040033, whose low 16 bits are 0x33, or 51. The number is too large for
        // a signed 32-bit integer, so the parser must not read it as one.
        QCOMPARE(events.first().eventId, quint16(51));
        QCOMPARE(events.first().time, QDateTime(QDate(2026, 3, 1), QTime(8, 5), Qt::UTC).toLocalTime());
        QCOMPARE(events.first().message, QStringLiteral("Kernel log: I/O error, dev sdc, sector 0 op 0x0:(READ)"));

        QList<SystemLogRecord> parsed;
        QString error;
        // A record with nothing but its number is refused with an error text, and so is a document
        // whose top level is an array instead of an object.
        QVERIFY(!SimSystemLog::parseFixture(R"({"records": [{"record": 1}]})", &parsed, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!SimSystemLog::parseFixture("[]", &parsed, &error));
    }

    // Kernel messages and the events they stand for.
    void kernelMessageTable_data()
    {
        // An event ID of 0 with an empty source marks a row where no event is expected. In the
        // other rows the first word of the source tells the level: disk for a block device,
        // storage for an ATA port or NVMe controller, volume for a file system.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("eventId");
        QTest::newRow("I/O error")
            << "I/O error, dev sdc, sector 1953523584 op 0x1:(WRITE) flags 0x800 phys_seg 1 prio class 2"
            << "disk sdc" << 51;
        // The same error with a prefix in front, so the match cannot depend on the line starting
        // with the words I/O error.
        QTest::newRow("I/O error, older kernels") << "blk_update_request: I/O error, dev sda, sector 12345"
                                                  << "disk sda" << 51;
        QTest::newRow("I/O error on an NVMe namespace")
            << "I/O error, dev nvme0n1, sector 4096 op 0x0:(READ) flags 0x0 phys_seg 1 prio class 2"
            << "disk nvme0n1" << 51;
        QTest::newRow("medium error")
            << "critical medium error, dev sdb, sector 2048 op 0x0:(READ) flags 0x0 phys_seg 1 prio class 2"
            << "disk sdb" << 7;
        QTest::newRow("timeout error")
            << "timeout error, dev sdd, sector 8 op 0x0:(READ) flags 0x0 phys_seg 1 prio class 2"
            << "disk sdd" << 9;
        QTest::newRow("ATA exception") << "ata3.00: exception Emask 0x0 SAct 0x100 SErr 0x0 action 0x0"
                                       << "storage ata3.00" << 153;
        QTest::newRow("ATA link exception") << "ata4: exception Emask 0x10 SAct 0x0 SErr 0x4050002 action 0xe frozen"
                                            << "storage ata4" << 153;
        QTest::newRow("ATA reset") << "ata4: hard resetting link"
                                   << "storage ata4" << 129;
        QTest::newRow("NVMe time-out") << "nvme nvme0: I/O 192 QID 5 timeout, aborting"
                                       << "storage nvme0" << 9;
        // This line also contains I/O and READ, but it has to count as a time-out, ID 9, and not
        // as an I/O error, ID 51.
        QTest::newRow("NVMe time-out, newer kernels")
            << "nvme nvme1: I/O tag 17 (1011) opcode 0x2 (I/O Cmd) QID 3 timeout, aborting req_op:READ(0) size:4096"
            << "storage nvme1" << 9;
        QTest::newRow("NVMe controller reset")
            << "nvme nvme0: controller is down; will reset: CSTS=0xffffffff, PCI_STATUS=0xffff"
            << "storage nvme0" << 129;
        QTest::newRow("ext4")
            << "EXT4-fs error (device sdb1): ext4_find_entry:1683: inode #2: comm ls: reading directory lblock 0"
            << "volume sdb1" << 55;
        QTest::newRow("btrfs") << "BTRFS critical (device dm-0): corrupt leaf: root=5 block=30408704 slot=7"
                               << "volume dm-0" << 55;
        QTest::newRow("xfs") << "XFS (sda3): Metadata corruption detected at xfs_dinode_verify+0x1a0/0x5c0, inode 0x83"
                             << "volume sda3" << 55;
        // The last two rows begin like the ATA and ext4 problems above, so the prefix alone must
        // not be enough to make an event.
        QTest::newRow("link up is no problem") << "ata3: SATA link up 6.0 Gbps (SStatus 133 SControl 300)"
                                               << "" << 0;
        QTest::newRow("ext4 mount note") << "EXT4-fs (sda2): mounted filesystem with ordered data mode."
                                         << "" << 0;
    }

    void kernelMessageTable()
    {
        QFETCH(QString, message);
        QFETCH(QString, source);
        QFETCH(int, eventId);
        const auto event = platform::kernelDiskEvent(message);
        QCOMPARE(event.has_value(), eventId != 0);
        if (event) {
            QCOMPARE(event->source, source);
            QCOMPARE(int(event->eventId), eventId);
            // The message table and the watcher's filters have to agree. An event whose source or
            // ID the filters do not accept would be dropped without any sign.
            QVERIFY(isDiskEventSource(event->source));
            QVERIFY(isWatchedDiskEventId(event->eventId));
        }
    }

    // Real kernel log lines through the kernel log port and the watcher, to alerts.
    void kernelRecordsBecomeAlerts()
    {
        QFile source(fixture("kmsg-disk-errors.txt"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        // The text is used twice: first cut off in front of record 1182 to take the baseline, then
        // whole, so that everything from that record on is new.
        const QByteArray text = source.readAll();
        QTemporaryDir dir;
        const QString path = dir.filePath("kmsg");
        auto write = [&](const QByteArray& content) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(content);
        };
        // The log as it was before the incidents: the baseline.
        write(text.left(text.indexOf("3,1182,")));
        // The boot time is set, so that how long this machine has been up does not matter.
        const QDateTime boot(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);
        // The second argument supplies the boot time in microseconds, hence the factor 1000 on the
        // milliseconds. The lambda holds a reference to boot, which is declared earlier and so
        // outlives the monitor.
        WindowsDiskEventMonitor monitor(
            nullptr, std::make_shared<platform::KernelSystemLog>(path, [&] { return boot.toMSecsSinceEpoch() * 1000; }));
        QSignalSpy spy(&monitor, &WindowsDiskEventMonitor::eventsDetected);
        monitor.enabled = true;
        monitor.poll();
        // The kernel's sequence number serves as the record number, so the mark is the last one
        // before the cut.
        QCOMPARE(monitor.lastRecordNumber, 1181u);
        QCOMPARE(spy.count(), 0);

        // The file now holds the old records as well; the mark of 1181 keeps them out of the
        // signal.
        write(text);
        monitor.poll();
        QCOMPARE(spy.count(), 1);
        const auto events = spy.first().first().value<QList<WindowsDiskEventRecord>>();
        // Each record's time is the boot time plus its whole seconds since boot.
        QStringList seen;
        for (const WindowsDiskEventRecord& event : events) {
            // The time is written as seconds since boot, which does not depend on the time zone of
            // the machine: +7001 is 09:56:41 UTC. That the event itself carries local time is
            // checked separately.
            seen << QStringLiteral("%1 %2 %3 +%4")
                        .arg(event.recordNumber)
                        .arg(event.source)
                        .arg(event.eventId)
                        .arg(boot.secsTo(event.time));
            QCOMPARE(event.time.timeSpec(), Qt::LocalTime);
        }
        // Records 1198 and 1195 share one second, as do 1193 and 1182, so the order has to come
        // from the record numbers and not from the times.
        QCOMPARE(seen,
                 QStringList({"1205 volume sdb1 55 +7001", "1203 storage nvme0 9 +6240", "1202 storage nvme0 9 +6210",
                              "1201 disk sdc 51 +6012", "1198 storage ata4 129 +6002", "1195 storage ata4 153 +6002",
                              "1193 disk sdb 7 +5123", "1182 storage ata3.00 153 +5123"}));
        QCOMPARE(monitor.lastRecordNumber, 1205u); // the program's record 1204 is no kernel record

        const QList<AlertRecord> alerts = windowsDiskEventAlerts(events, QDateTime::currentDateTime());
        QStringList severities;
        // Alerts and events are paired by index, which relies on the conversion giving one alert
        // per event in the same order.
        for (int i = 0; i < alerts.size(); ++i)
            severities << QStringLiteral("%1:%2").arg(events.at(i).eventId).arg(alerts.at(i).severity);
        QCOMPARE(severities,
                 QStringList({"55:critical", "9:critical", "9:critical", "51:critical", "129:warning", "153:warning",
                              "7:warning", "153:warning"}));
        // Each alert carries the kernel's own line, the device named in it.
        QCOMPARE(alerts.at(3).message, QStringLiteral("Kernel log: I/O error, dev sdc, sector 1953523584 op 0x1:(WRITE) "
                                                      "flags 0x800 phys_seg 1 prio class 2"));
        QCOMPARE(alerts.at(0).message, QStringLiteral("Kernel log: EXT4-fs error (device sdb1): ext4_find_entry:1683: "
                                                      "inode #2: comm ls: reading directory lblock 0"));
        QCOMPARE(alerts.at(7).message,
                 QStringLiteral("Kernel log: ata3.00: exception Emask 0x0 SAct 0x100 SErr 0x0 action 0x0"));
    }

    // A time stamp no kernel writes (beyond 2^52 us after boot) is no record: adding it to
    // the boot time would overflow. The stamp at the bound is still read.
    void implausibleTimeStampsAreNoRecords()
    {
        // The stamps are 2^64 - 1, 2^52 + 1 and 2^52. The first still fits an unsigned 64-bit
        // number, so it is the bound that has to turn it away, not a failed conversion.
        const QList<platform::KernelLogRecord> records = platform::parseKernelLog(
            "3,7,18446744073709551615,-;sd 0:0:0:0: [sda] tag#0 FAILED Result\n"
            "3,8,4503599627370497,-;sd 0:0:0:0: [sda] tag#0 FAILED Result\n"
            "3,9,4503599627370496,-;sd 0:0:0:0: [sda] tag#0 FAILED Result\n");
        // A refused line does not end the parsing: the third line is still read after two bad
        // ones.
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().sequence, quint64(9));
        QCOMPARE(records.first().microsecondsSinceBoot, quint64(1) << 52);
    }

    // This machine's own kernel log, when the process may read it.
    void liveKernelLog()
    {
        // This machine's boot time lies in the past, whatever its uptime.
        const qint64 bootUs = platform::KernelSystemLog::kernelBootTimeUs();
        QVERIFY(bootUs > 0 && bootUs <= QDateTime::currentMSecsSinceEpoch() * 1000);
        platform::KernelSystemLog log;
        const auto reader = log.open();
        // Whether the log may be read depends on the machine and the user, so a missing reader
        // skips the test instead of failing it.
        if (!reader)
            QSKIP("/dev/kmsg cannot be read here (kernel.dmesg_restrict or no permission)");
        QList<SystemLogRecord> batch;
        QVERIFY(reader->readBackwards(&batch));
        QVERIFY(!batch.isEmpty());
        // Neighbours are compared from the second record on: the numbers must fall strictly, which
        // also rules out duplicates.
        for (int i = 1; i < batch.size(); ++i)
            QVERIFY(batch.at(i - 1).recordNumber > batch.at(i).recordNumber);
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        // Both ends of the batch are checked. The newest record may lie at most one second ahead
        // of the clock, as the times are whole seconds. The ten-year limit on the oldest catches a
        // time since boot that was never added to the boot time, as that would land near 1970.
        QVERIFY(batch.first().timeGenerated <= now + 1);
        QVERIFY(batch.last().timeGenerated > now - 10LL * 365 * 24 * 3600);
        // The first call delivered the whole log in one batch, so the second returns false, which
        // is how the reader signals the end.
        QVERIFY(!reader->readBackwards(&batch));
    }
};

// The class is declared in a source file, so its generated meta-object code has to be included
// below, after the full declaration.
KESTROVA_TEST_CLASS(DiskEventMonitorTest)
#include "test_diskeventmonitor.moc"
