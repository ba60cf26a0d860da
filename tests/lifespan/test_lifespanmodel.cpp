/*
 * Checks the ONNX lifespan predictor from input scaling to the finished estimate. The first test
 * class works without a model file: it feeds disk records to buildFeatures and raw floats to
 * estimateFromOutput. The second writes small models into a temporary folder, points the shared
 * predictor at one of them with resetForTesting and calls LifespanEstimator::estimate, which takes
 * the model's answer or falls back to the rules. The predictor's state is shared by the whole
 * program, so init resets it before each test, and the tests for a missing, corrupt or failing
 * model reset it again to a folder of their own.
 */
#include "disk/lifespan/lifespanestimator.h"
#include "disk/lifespan/onnxlifespanpredictor.h"
#include "lifespan/testmodels.h"
#include "support/diskbuilder.h"
#include "support/testregistry.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace {

// A disk whose features make the test model (tests/lifespan/write_test_models.py,
// months = (100 score + 128 hours + 0.5 SSD - 300 failure + 100 TB) / SMART)
// answer exactly: hours in steps of 625 are exact binary fractions of 80000.
DiskInfo modelDisk(int score, int hours, bool ssd = false)
{
    // The SMART flag is the divisor of the model's formula, so it has to be on here for the answer
    // to be finite. The result is then score + 128 x hours / 80000, plus 0.5 for an SSD:
    // modelDisk(10, 625) gives 10 + 1 = 11 months.
    return testsupport::DiskBuilder(0)
        .bus(BusSata)
        .media(ssd ? MediaSsd : MediaHdd)
        .smart(true, false)
        .score(score)
        .level(HealthExcellent)
        .powerOnHours(hours);
}

// Binary terabyte, 2^40 bytes. The written-bytes feature is a share of 100 of these, so 50 x
// Terabyte reads 0.5.
constexpr quint64 Terabyte = 1ULL << 40;

bool modelIsLoaded()
{
    // ensureLoaded is called with the predictor's mutex held until the result is returned. The
    // call can load the model itself: failingModelIsDropped gets true right after a reset, before
    // it has asked for an estimate.
    QMutexLocker lock(&OnnxLifespanPredictor::mutex());
    return OnnxLifespanPredictor::instance().ensureLoaded();
}

// Recomputes the rule-based estimate for the same disk and compares field by field, so a test need
// not know the rules' numbers. A failing check returns from this helper alone; the calling test is
// marked failed but runs on.
void compareWithRules(const LifespanEstimate& e, const DiskInfo& disk)
{
    const LifespanEstimate rules = LifespanEstimator::heuristicEstimate(disk);
    QVERIFY(!e.fromAi);
    QCOMPARE(e.months, rules.months);
    QCOMPARE(e.confidence, rules.confidence);
    QCOMPARE(e.summary, rules.summary);
    QCOMPARE(e.basis, rules.basis);
    QCOMPARE(e.riskLabel, rules.riskLabel);
}

} // namespace

class LifespanFeaturesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void features_data()
    {
        QTest::addColumn<DiskInfo>("disk");
        QTest::addColumn<QList<float>>("expected");

        // The expected list fixes the order of the model's inputs: score, hours, temperature,
        // reallocated, pending, uncorrectable, life left, wear, SSD, predicted failure, bytes
        // written, SMART. Here 20000 h of 80000 give 0.25, and 10 reallocated sectors give ln(1 +
        // 10) / 10.
        DiskInfo full;
        full.healthScore = 85;
        full.powerOnHours = 20000;
        full.temperatureC = 45;
        full.reallocatedSectors = 10;
        full.pendingSectors = 0;
        full.uncorrectableSectors = 1;
        full.lifeRemainingPercent = 75;
        full.percentageUsed = 25;
        full.mediaType = MediaSsd;
        full.predictFailure = true;
        full.bytesWritten = 50 * Terabyte;
        full.smartSupported = true;
        QTest::newRow("every field known")
            << full
            << QList<float>{0.85F, 0.25F, 0.45F, float(std::log(11.0) / 10), 0.0F, float(std::log(2.0) / 10),
                            0.75F, 0.25F, 1.0F, 1.0F, 0.5F, 1.0F};

        // Every value unknown, as the scan leaves a disk whose health could not be
        // read (score -1, level Unknown): hours, life and wear read 0.5, the
        // temperature 0.4, score, counts, flags and bytes 0.
        DiskInfo unknown;
        // Hours, temperature, life and wear keep the defaults of DiskInfo, so this row also
        // requires that those defaults are read as unknown.
        unknown.healthScore = -1;
        unknown.healthLevel = HealthUnknown;
        QTest::newRow("unknown values")
            << unknown << QList<float>{0, 0.5F, 0.4F, 0, 0, 0, 0.5F, 0.5F, 0, 0, 0, 0};

        DiskInfo saturated;
        saturated.healthScore = 250;
        saturated.powerOnHours = 200000;
        saturated.temperatureC = 130;
        // The largest 64-bit count: adding 1 in integers would wrap to 0, so the expected ln(2^64)
        // / 10, about 4.44, needs the sum in floating point. It also shows that sector counts are
        // not limited to 1 as the ratios are.
        saturated.reallocatedSectors = ~0ULL;
        saturated.lifeRemainingPercent = 180;
        saturated.percentageUsed = 255;
        saturated.bytesWritten = 500 * Terabyte;
        QTest::newRow("saturated values")
            << saturated
            << QList<float>{1, 1, 1, float(std::log(18446744073709551616.0) / 10), 0, 0, 1, 1, 0, 0, 1, 0};

        // A known zero must stay 0 and not turn into the 0.5 or 0.4 that stand for unknown. The
        // score of -20 is raised to 0.
        DiskInfo negativeScore;
        negativeScore.healthScore = -20;
        negativeScore.powerOnHours = 0;
        negativeScore.temperatureC = 0;
        negativeScore.lifeRemainingPercent = 0;
        negativeScore.percentageUsed = 0;
        QTest::newRow("zero and negative score") << negativeScore << QList<float>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    }

    void features()
    {
        QFETCH(DiskInfo, disk);
        QFETCH(QList<float>, expected);
        const LifespanFeatures f = OnnxLifespanPredictor::buildFeatures(disk);
        QCOMPARE(QList<float>(f.begin(), f.end()), expected);
    }

    // The raw output is rounded half away from zero and kept within 1 to 120, while a non-finite
    // value gives -1. Rounding half to even would turn 36.5 into 36 and 2.5 into 2.
    void output_data()
    {
        QTest::addColumn<float>("output");
        QTest::addColumn<int>("months");
        QTest::newRow("0.4 raised to 1") << 0.4F << 1;
        QTest::newRow("250.7 limited to 120") << 250.7F << 120;
        QTest::newRow("-3 raised to 1") << -3.0F << 1;
        QTest::newRow("36.5 rounds up") << 36.5F << 37;
        QTest::newRow("2.5 rounds up") << 2.5F << 3;
        QTest::newRow("36.49 rounds down") << 36.49F << 36;
        QTest::newRow("119.5 limited to 120") << 119.5F << 120;
        // This value does not fit an int, so it has to be limited to 120 while it is still a
        // float; converting it first would be undefined behaviour.
        QTest::newRow("float max") << std::numeric_limits<float>::max() << 120;
        QTest::newRow("NaN is no result") << std::numeric_limits<float>::quiet_NaN() << -1;
        QTest::newRow("infinity is no result") << std::numeric_limits<float>::infinity() << -1;
        QTest::newRow("minus infinity is no result") << -std::numeric_limits<float>::infinity() << -1;
    }

    void output()
    {
        QFETCH(float, output);
        QFETCH(int, months);
        const LifespanEstimate e = OnnxLifespanPredictor::estimateFromOutput(output);
        QCOMPARE(e.months, months);
        // A usable result has at least 1 month, so the sign of months tells both cases apart.
        QCOMPARE(e.fromAi, months > 0);
        if (months > 0) {
            QCOMPARE(e.confidence, QStringLiteral("ai"));
            QCOMPARE(e.summary, QStringLiteral("AI estimated remaining life: ~%1 months (AI prediction)").arg(months));
            QCOMPARE(e.basis,
                     QStringLiteral("ONNX model prediction from SMART wear, temperature, runtime, and sector indicators."));
        } else {
            QVERIFY(e.confidence.isEmpty());
            QVERIFY(e.summary.isEmpty());
        }
    }
};

class LifespanModelTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString folder(const QString& name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void initTestCase()
    {
        // Skipped in init(): a skip here would carry over into the next test class.
        if (!OnnxModelRunner::runtimeAvailable())
            return;
        QVERIFY(m_dir.isValid());
        // The good model lies in a models subfolder and the other one directly in its folder, so
        // the tests cover both places where the predictor finds the file.
        const QString problem = writeTestModels(folder(QStringLiteral("good/models/kestrova_lifespan.onnx")),
                                                folder(QStringLiteral("wrong-input/kestrova_lifespan.onnx")));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // QFile::open does not create missing folders, so the path has to exist before the file is
        // written.
        QDir().mkpath(folder(QStringLiteral("corrupt")));
        QFile corrupt(folder(QStringLiteral("corrupt/kestrova_lifespan.onnx")));
        QVERIFY(corrupt.open(QIODevice::WriteOnly));
        corrupt.write("\x08\x07\x12\x04junk this is not a model\xff\xff\xff");
        corrupt.close();
        QDir().mkpath(folder(QStringLiteral("empty")));
    }

    // Qt Test runs this before every test function and every data row, so a folder chosen by one
    // test, or a model dropped by it, does not carry over to the next.
    void init()
    {
        if (!OnnxModelRunner::runtimeAvailable())
            QSKIP("built without ONNX Runtime: the rules answer every estimate");
        OnnxLifespanPredictor::resetForTesting(folder(QStringLiteral("good")));
    }
    // Takes the shared predictor off the temporary folder, which is deleted together with this
    // object.
    void cleanupTestCase() { OnnxLifespanPredictor::resetForTesting(QString()); }

    void modelEstimate_data()
    {
        QTest::addColumn<DiskInfo>("disk");
        QTest::addColumn<int>("months");
        QTest::addColumn<QString>("risk");

        // 22500 / 80000 x 128 = 36. The risk is Medium although 36 months alone would be Low,
        // because the score of 0 is below 70.
        QTest::newRow("36 months") << modelDisk(0, 22500) << 36 << "Medium";
        QTest::newRow("36.5 rounds away from zero") << modelDisk(0, 22500, true) << 37 << "Medium";
        QTest::newRow("2.5 rounds away from zero") << modelDisk(0, 1250, true) << 3 << "Critical";
        QTest::newRow("score and hours add up") << modelDisk(10, 625) << 11 << "High";
        {
            DiskInfo d = modelDisk(0, 0);
            d.bytesWritten = quint64(0.4 * double(Terabyte));
            QTest::newRow("0.4 raised to 1") << d << 1 << "Critical";
        }
        {
            DiskInfo d = modelDisk(100, 80000);
            // 100 + 128 + 22.7 = 250.7, as 22.7 TB are 0.227 of the feature's full range and the
            // model multiplies that by 100.
            d.bytesWritten = quint64(22.7 * double(Terabyte));
            QTest::newRow("250.7 limited to 120") << d << 120 << "Low";
        }
        {
            DiskInfo d = modelDisk(100, 80000);
            d.bytesWritten = 69 * Terabyte;
            d.predictFailure = true; // 100 + 128 + 69 - 300
            QTest::newRow("-3 raised to 1") << d << 1 << "Critical";
        }
        {
            DiskInfo d = modelDisk(100, 40000);
            d.healthLevel = HealthWarning;
            d.reallocatedSectors = 1; // not a model input here, but risk still counts it
            QTest::newRow("risk from the disk record") << d << 120 << "High";
        }
    }

    void modelEstimate()
    {
        QFETCH(DiskInfo, disk);
        QFETCH(int, months);
        QFETCH(QString, risk);

        const LifespanEstimate e = LifespanEstimator::estimate(disk);
        QVERIFY(e.fromAi);
        QCOMPARE(e.months, months);
        QCOMPARE(e.confidence, QStringLiteral("ai"));
        QCOMPARE(e.riskLabel, risk);
        QCOMPARE(e.summary, QStringLiteral("AI estimated remaining life: ~%1 months (AI prediction)").arg(months));
        QCOMPARE(e.basis,
                 QStringLiteral("ONNX model prediction from SMART wear, temperature, runtime, and sector indicators."));

        // predict gives the same numbers; only estimate assigns the risk word.
        const LifespanEstimate direct = OnnxLifespanPredictor::instance().predict(disk);
        QCOMPARE(direct.months, months);
        QVERIFY(direct.riskLabel.isEmpty());
    }

    // Clearing the SMART flag makes the divisor 0, and the numerator then decides which non-finite
    // value comes out.
    void nonFiniteOutputFallsBackToRules_data()
    {
        QTest::addColumn<DiskInfo>("disk");
        DiskInfo nan = modelDisk(0, 0);
        nan.smartSupported = false; // 0 / 0
        QTest::newRow("NaN") << nan;
        DiskInfo inf = modelDisk(50, 0);
        inf.smartSupported = false; // 50 / 0
        QTest::newRow("infinity") << inf;
        DiskInfo negInf = modelDisk(0, 0);
        negInf.smartSupported = false;
        negInf.predictFailure = true; // -300 / 0
        QTest::newRow("minus infinity") << negInf;
    }

    void nonFiniteOutputFallsBackToRules()
    {
        QFETCH(DiskInfo, disk);
        const LifespanEstimate direct = OnnxLifespanPredictor::instance().predict(disk);
        QCOMPARE(direct.months, -1);
        QVERIFY(!direct.fromAi);

        compareWithRules(LifespanEstimator::estimate(disk), disk);
        // The rules answer with low confidence here because the disks of these rows have SMART
        // switched off.
        QCOMPARE(LifespanEstimator::estimate(disk).confidence, QStringLiteral("low"));
        // One odd answer does not retire the model.
        QVERIFY(modelIsLoaded());
        QVERIFY(LifespanEstimator::estimate(modelDisk(0, 22500)).fromAi);
    }

    void noModelUsesRules()
    {
        OnnxLifespanPredictor::resetForTesting(folder(QStringLiteral("empty")));
        QVERIFY(OnnxLifespanPredictor::modelPath().isEmpty());
        const DiskInfo disk = modelDisk(80, 20000);
        compareWithRules(LifespanEstimator::estimate(disk), disk);
        QCOMPARE(OnnxLifespanPredictor::instance().predict(disk).months, -1);
    }

    void corruptModelLeavesRulesInCharge()
    {
        OnnxLifespanPredictor::resetForTesting(folder(QStringLiteral("corrupt")));
        QVERIFY(!OnnxLifespanPredictor::modelPath().isEmpty());
        const DiskInfo disk = modelDisk(0, 22500);
        compareWithRules(LifespanEstimator::estimate(disk), disk);
        QVERIFY(!modelIsLoaded());

        // A failed load is not retried while the program runs, even once a good model appears.
        QVERIFY(QFile::remove(folder(QStringLiteral("corrupt/kestrova_lifespan.onnx"))));
        // QFile::copy does not overwrite an existing file, hence the removal just before.
        QVERIFY(QFile::copy(folder(QStringLiteral("good/models/kestrova_lifespan.onnx")),
                            folder(QStringLiteral("corrupt/kestrova_lifespan.onnx"))));
        compareWithRules(LifespanEstimator::estimate(disk), disk);
        QVERIFY(!modelIsLoaded());
    }

    // Unlike a non-finite answer, a run that fails unloads the model: it is loaded before the
    // first estimate and gone after it, and later calls to predict return -1.
    void failingModelIsDropped()
    {
        // The model loads, but every run fails: its input is not named "features".
        OnnxLifespanPredictor::resetForTesting(folder(QStringLiteral("wrong-input")));
        QVERIFY(modelIsLoaded());
        const DiskInfo disk = modelDisk(0, 22500);
        compareWithRules(LifespanEstimator::estimate(disk), disk);
        QVERIFY(!modelIsLoaded());
        QCOMPARE(OnnxLifespanPredictor::instance().predict(disk).months, -1);
    }

    void concurrentEstimatesAgree()
    {
        // Sized before the threads start, so the vector is not reallocated while they write.
        // Thread t owns the elements t x 25 to t x 25 + 24, which keeps the writes apart without a
        // lock.
        std::vector<int> months(4 * 25, 0);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&months, t] {
                for (int i = 0; i < 25; ++i)
                    months[size_t(t * 25 + i)] = LifespanEstimator::estimate(modelDisk(0, 22500, true)).months;
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        // Checked after the joins, when no thread writes any more. The cast gives both sides of
        // QCOMPARE the same signed type, since std::count returns a signed count.
        QCOMPARE(std::count(months.begin(), months.end(), 37), qsizetype(months.size()));
    }
};

KESTROVA_TEST_CLASS(LifespanFeaturesTest)
KESTROVA_TEST_CLASS(LifespanModelTest)
#include "test_lifespanmodel.moc"
