#include "disk/perf/diskinstances.h"
#include "disk/perf/diskperfsampler.h"
#include "platform/linux/linuxbackend.h"
#include "platform/linux/linuxperfcounters.h"
#include "platform/perf/perfcounters.h"
#include "platform/wmiquery.h"
#include "support/filecontents.h"
#include "support/simdrives.h"
#include "support/testregistry.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// A counter service whose rates follow a script: every collection after the
// first moves one step on.
class ScriptedCounters : public platform::PerfCounters {
public:
    QStringList instances{"_Total", "0 C:", "1 D: E:"};
    QList<PerfSample> script;
    qint32 openStatus = 0;

    QStringList objectInstances(const QString& object) override
    {
        return object == QLatin1String("PhysicalDisk") ? instances : QStringList();
    }
    std::unique_ptr<platform::CounterQuery> openQuery(qint32* status) override
    {
        *status = openStatus;
        return openStatus ? nullptr : std::make_unique<Query>(this);
    }

private:
    class Query : public platform::CounterQuery {
    public:
        explicit Query(ScriptedCounters* owner) : m_owner(owner) {}
        qint32 addCounter(const QString& path, int* counter) override
        {
            QString instance, name;
            if (platform::parseDiskCounterPath(path, &instance, &name) != 0 || !m_owner->instances.contains(instance))
                return qint32(platform::counterstatus::NoInstance);
            m_names.append(name);
            *counter = int(m_names.size() - 1);
            return 0;
        }
        qint32 collect() override
        {
            ++m_collections;
            return 0;
        }
        bool formattedValue(int counter, double* value, quint32* status) override
        {
            if (m_collections < 2) {
                *value = 0;
                *status = platform::counterstatus::InvalidData;
                return true;
            }
            const PerfSample s = m_owner->script.value(qMin(m_collections - 2, int(m_owner->script.size()) - 1));
            const QString name = m_names.at(counter);
            *value = name == "Disk Read Bytes/sec" ? s.readBytesPerSec
                   : name == "Disk Write Bytes/sec" ? s.writeBytesPerSec
                                                     : s.busyPercent;
            *status = 0;
            return true;
        }

    private:
        ScriptedCounters* m_owner;
        QStringList m_names;
        int m_collections = 0;
    };
};

// The management classes: instance names and one scripted row per query.
class ScriptedWmi : public platform::WmiQuery {
public:
    std::optional<QStringList> names = QStringList{"_Total", "0 C:"};
    QList<QVariantMap> rows;
    QStringList queries;
    std::optional<QList<QVariantMap>> query(const QString&, const QString& wql) override
    {
        queries << wql;
        if (wql.startsWith("SELECT Name")) {
            if (!names)
                return std::nullopt;
            QList<QVariantMap> list;
            for (const QString& n : *names)
                list.append({{"Name", n}});
            return list;
        }
        if (rows.isEmpty())
            return QList<QVariantMap>{};
        return QList<QVariantMap>{rows.takeFirst()};
    }
};

struct FakeClock {
    quint64 now = 1000;
    DiskPerfSampler::TickSource source()
    {
        return [this] { return now; };
    }
};

constexpr double MB = 1000.0 * 1000.0;

} // namespace

class PerfSamplerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The letter rule looks at the volumes of the installed backend: none here.
    void initTestCase() { platform::installBackend(testsupport::simBackend({})); }
    void cleanupTestCase() { platform::installBackend(nullptr); }

    void instanceMatching_data()
    {
        QTest::addColumn<int>("disk");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("roots");
        QTest::addColumn<QString>("match");
        const QStringList three{"_Total", "0 C:", "1 D: E:"};
        QTest::newRow("leading number") << 1 << three << QStringList() << "1 D: E:";
        QTest::newRow("no match") << 2 << three << QStringList() << "";
        QTest::newRow("_Total never") << 0 << QStringList{"_Total"} << QStringList() << "";
        QTest::newRow("letter rule") << 2 << QStringList{"_Total", "2c: d:"} << QStringList{"d:\\", "c:\\", "C:\\"}
                                     << "";
        QTest::newRow("letters sorted, either case") << 2 << QStringList{"x", "2 c: d:"} << QStringList{"d:\\", "c:\\"}
                                                     << "2 c: d:";
        QTest::newRow("linux name") << 3 << QStringList{"_Total", "3 sdb"} << QStringList() << "3 sdb";
        QTest::newRow("no drive letters") << 3 << QStringList{"_Total", "31", "3"} << QStringList() << "3";
        QTest::newRow("number alone, other disk") << 3 << QStringList{"_Total", "31"} << QStringList() << "";
    }
    void instanceMatching()
    {
        QFETCH(int, disk);
        QFETCH(QStringList, names);
        QFETCH(QStringList, roots);
        QFETCH(QString, match);
        QCOMPARE(matchDiskInstance(disk, names, roots), match);
    }

    void openErrorsListTheInstances()
    {
        ScriptedCounters counters;
        ScriptedWmi wmi;
        FakeClock clock;
        DiskPerfSampler sampler(&counters, &wmi, clock.source());
        QString error;
        QVERIFY(!sampler.open(2, &error));
        QCOMPARE(error, QStringLiteral("WMI: no instance for disk 2 (found: _Total, 0 C:) | "
                                       "PDH: no instance for disk 2 (found: _Total, 0 C:, 1 D: E:)"));
        QCOMPARE(sampler.backend, 0);

        wmi.names.reset();
        counters.openStatus = qint32(0xC0000BBC);
        QVERIFY(!sampler.open(0, &error));
        QCOMPARE(error, QStringLiteral("WMI: no instance for disk 0 (found: none) | PdhOpenQuery failed (-1073738820)"));
    }

    // On Linux both counter roads read /proc/diskstats: an error names that file,
    // once, and never a Windows interface.
    void linuxErrorsNameTheFileRead()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("diskstats"));
        QVERIFY(testsupport::writeFile(path, "   8       0 sda 10 0 2048 5 20 0 4096 9 0 12 14 0 0 0 0\n"));
        platform::LinuxPerfCounters counters(path, [] { return QStringList{QStringLiteral("0 sda")}; });
        ScriptedWmi wmi;
        wmi.names = QStringList{"_Total", "0 sda"};
        FakeClock clock;
        DiskPerfSampler sampler(&counters, &wmi, clock.source());
        QString error;
        QVERIFY(!sampler.open(1, &error));
        QCOMPARE(error, QStringLiteral("%1: no statistics for disk 1 (found: 0 sda, _Total)").arg(path));

        QVERIFY2(sampler.open(0, &error), qPrintable(error));
        QVERIFY(QFile::remove(path));
        PerfSample s;
        QVERIFY(!sampler.sampleViaPdh(s, &error));
        QVERIFY2(error.startsWith(path + QStringLiteral(" could not be read")), qPrintable(error));
        QVERIFY(!sampler.sampleViaWmi(s, &error)); // the scripted class has no row for it
        QCOMPARE(error, QStringLiteral("%1: no statistics for 0 sda.").arg(path));
    }

    void backendsFromWhatOpens()
    {
        ScriptedCounters counters;
        ScriptedWmi wmi;
        FakeClock clock;
        DiskPerfSampler both(&counters, &wmi, clock.source());
        QVERIFY(both.open(0));
        QCOMPARE(both.backend, 3);
        QCOMPARE(both.instanceName, QStringLiteral("0 C:"));

        DiskPerfSampler pdhOnly(&counters, &wmi, clock.source());
        QVERIFY(pdhOnly.open(1));
        QCOMPARE(pdhOnly.backend, 1);
        QCOMPARE(pdhOnly.diskIndex, 1);
        pdhOnly.close();
        QCOMPARE(pdhOnly.backend, 0);
        QCOMPARE(pdhOnly.diskIndex, -1);
        QVERIFY(pdhOnly.instanceName.isEmpty());
    }

    void bytesFollowTheClock()
    {
        ScriptedCounters counters;
        counters.script = {{100 * MB, 0, 20}, {100 * MB, 10 * MB, 40}};
        ScriptedWmi wmi;
        wmi.names.reset();
        FakeClock clock;
        DiskPerfSampler sampler(&counters, &wmi, clock.source());
        QVERIFY(sampler.open(0));
        PerfSample s;
        QVERIFY(sampler.sampleViaPdh(s));
        QCOMPARE(s.readBytesPerSec, 100 * MB);
        QCOMPARE(sampler.totalReadBytes, quint64(0)); // the first sample has no previous tick
        QCOMPARE(sampler.averagedSamples, 1);
        clock.now += 500;
        QVERIFY(sampler.sampleViaPdh(s));
        QCOMPARE(sampler.totalReadBytes, quint64(50 * MB));
        QCOMPARE(sampler.totalWriteBytes, quint64(5 * MB));
        QCOMPARE(sampler.peakBytesPerSec, 110 * MB);
        QCOMPARE(sampler.avgBytesPerSec, 105 * MB);
        QCOMPARE(sampler.avgBusyPercent, 30.0);
        QCOMPARE(sampler.averagedSamples, 2);
        QCOMPARE(sampler.lastTickMs, quint64(1500));

        // Opening the disk already open keeps the statistics.
        QVERIFY(sampler.open(0));
        QCOMPARE(sampler.averagedSamples, 2);
        QCOMPARE(sampler.totalReadBytes, quint64(50 * MB));
        // Another disk starts afresh.
        QVERIFY(sampler.open(1));
        QCOMPARE(sampler.averagedSamples, 0);
        QCOMPARE(sampler.totalReadBytes, quint64(0));
    }

    void busyValuesAreClampedPercentages_data()
    {
        QTest::addColumn<double>("raw");
        QTest::addColumn<double>("busy");
        QTest::newRow("a real 1 %") << 1.0 << 1.0;
        QTest::newRow("half a percent") << 0.5 << 0.5;
        QTest::newRow("1.5") << 1.5 << 1.5;
        QTest::newRow("2") << 2.0 << 2.0;
        QTest::newRow("250 capped") << 250.0 << 100.0;
        QTest::newRow("-3 raised") << -3.0 << 0.0;
    }
    void busyValuesAreClampedPercentages()
    {
        QFETCH(double, raw);
        QFETCH(double, busy);
        ScriptedCounters counters;
        counters.script = {{0, 0, raw}};
        ScriptedWmi wmi;
        wmi.rows = {{{"DiskReadBytesPersec", "0"}, {"DiskWriteBytesPersec", "0"}, {"PercentDiskTime", raw}}};
        FakeClock clock;
        DiskPerfSampler sampler(&counters, &wmi, clock.source());
        QVERIFY(sampler.open(0));
        PerfSample viaPdh, viaWmi;
        QVERIFY(sampler.sampleViaPdh(viaPdh));
        QVERIFY(sampler.sampleViaWmi(viaWmi));
        QCOMPARE(viaPdh.busyPercent, busy);
        QCOMPARE(viaWmi.busyPercent, busy);
    }

    void managementClassValues()
    {
        ScriptedCounters counters;
        ScriptedWmi wmi;
        wmi.names = QStringList{"0 it's"};
        counters.instances = {};
        wmi.rows = {{{"DiskReadBytesPersec", "18446744073709551615"},
                     {"DiskWriteBytesPersec", QVariant::fromValue<quint32>(7)},
                     {"PercentDiskTime", QVariant::fromValue<qint64>(12)}}};
        FakeClock clock;
        DiskPerfSampler sampler(&counters, &wmi, clock.source());
        QVERIFY(sampler.open(0));
        QCOMPARE(sampler.backend, 2);
        PerfSample s;
        QVERIFY(sampler.sampleViaWmi(s));
        QCOMPARE(s.readBytesPerSec, 18446744073709551615.0);
        QCOMPARE(s.writeBytesPerSec, 7.0);
        QCOMPARE(s.busyPercent, 12.0);
        QVERIFY(wmi.queries.last().endsWith("WHERE Name='0 it''s'"));

        QString error;
        QVERIFY(!sampler.sampleViaWmi(s, &error)); // no object any more
        QCOMPARE(error, QStringLiteral("WMI: instance 0 it's not found (1)."));
        QCOMPARE(sampler.averagedSamples, 1); // a failed sample changes nothing
        QVERIFY(!sampler.sampleViaPdh(s, &error));
        QCOMPARE(error, QStringLiteral("PdhCollectQueryData failed (-1073738820)"));
    }

    void variantConversions()
    {
        QCOMPARE(variantToUInt64(QVariant(QStringLiteral("123"))), quint64(123));
        QCOMPARE(variantToUInt64(QVariant(2.5e19)), std::numeric_limits<quint64>::max());
        QCOMPARE(variantToUInt64(QVariant(1e19)), quint64(1e19));
        QCOMPARE(variantToUInt64(QVariant(QStringLiteral("x"))), quint64(0));
        QCOMPARE(variantToDouble(QVariant(QStringLiteral("2.5"))), 2.5);
        QCOMPARE(variantToDouble(QVariant()), 0.0);
    }

    void simulatedDrivesOfTheDemoRun()
    {
        QString error;
        auto backend = platform::SimBackend::fromFolder(testsupport::driveFixtureDir(), &error);
        QVERIFY2(backend, qPrintable(error));
        DiskPerfSampler sampler(&backend->perfCounters(), &backend->wmi(), {});
        QVERIFY2(sampler.open(0, &error), qPrintable(error));
        QCOMPARE(sampler.backend, 3);
        QCOMPARE(sampler.instanceName, QStringLiteral("0 sda")); // named as the Linux backend names them
        PerfSample s;
        QVERIFY(sampler.sampleViaPdh(s));
        QCOMPARE(s.readBytesPerSec, 52428800.0);
        QVERIFY(sampler.sampleViaWmi(s));
        QCOMPARE(s.busyPercent, 35.0);
        // Every simulated drive has counters, those without a mounted volume too.
        for (int drive = 1; drive <= 5; ++drive) {
            QVERIFY2(sampler.open(drive, &error), qPrintable(error));
            QCOMPARE(sampler.backend, 3);
            QVERIFY2(sampler.sampleViaPdh(s, &error), qPrintable(error));
            QVERIFY2(s.readBytesPerSec + s.writeBytesPerSec > 0, qPrintable(sampler.instanceName));
        }
    }

    void thisMachinesDiskCounters()
    {
        platform::LinuxBackend machine;
        const QStringList instances = pdhDiskInstances(machine.perfCounters());
        if (instances.size() < 2)
            QSKIP("no numbered disk on this machine");
        const int disk = instances.first().section(' ', 0, 0).toInt();
        DiskPerfSampler sampler(&machine.perfCounters(), &machine.wmi(), {});
        QString error;
        QVERIFY2(sampler.open(disk, &error), qPrintable(error));
        QCOMPARE(sampler.backend, 3);
        PerfSample s;
        QVERIFY2(sampler.sampleViaPdh(s, &error), qPrintable(error));
        QVERIFY2(sampler.sampleViaWmi(s, &error), qPrintable(error));
        QVERIFY(s.busyPercent >= 0 && s.busyPercent <= 100);
        QCOMPARE(sampler.averagedSamples, 2);
    }
};

KESTROVA_TEST_CLASS(PerfSamplerTest)
#include "test_perfsampler.moc"
