/*
 * Finds, loads and runs the optional ONNX model and turns its single output into an estimate. A
 * disk record becomes a row of scaled features, the runner returns one number, and
 * estimateFromOutput limits it and adds the texts. The load state is shared by the whole process
 * and guarded by one mutex, which predict takes itself while direct callers of ensureLoaded must
 * already hold it.
 */
#include "disk/lifespan/onnxlifespanpredictor.h"

#include <QFileInfo>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>

namespace {

constexpr int MaxModelMonths = 120;

// Where the model is looked for; empty means the executable's folder.
QString& searchDirectoryOverride()
{
    static QString directory;
    return directory;
}

// Clamps before dividing, so the result stays within 0 to 1: with a limit of 80000, 40000 gives
// 0.5 and 90000 gives 1.
float ratioOf(double value, double limit) { return float(std::clamp(value, 0.0, limit) / limit); }
// A negative value marks "unknown", which the model sees as a fixed middle value.
float ratioOrUnknown(qint64 value, double limit, float unknown) { return value < 0 ? unknown : ratioOf(double(value), limit); }
constexpr float UnknownValue = 0.5F;
// On the 100-degree scale used below this stands for 40 C.
constexpr float UnknownTemperature = 0.4F;
// The logarithm compresses large counts: 0 gives 0 and 100 gives about 0.46. Adding 1 keeps a
// count of 0 defined.
float logCount(quint64 count) { return float(std::log(double(count) + 1.0) / 10.0); }

} // namespace

OnnxLifespanPredictor& OnnxLifespanPredictor::instance()
{
    // Never destroyed: the runtime's environment must not be torn down while
    // other static objects still shut down.
    static OnnxLifespanPredictor* const predictor = new OnnxLifespanPredictor;
    return *predictor;
}

QMutex& OnnxLifespanPredictor::mutex()
{
    static QMutex lock;
    return lock;
}

QString OnnxLifespanPredictor::modelPathIn(const QString& directory)
{
    for (const QString& candidate : {directory + QStringLiteral("/models/kestrova_lifespan.onnx"),
                                     directory + QStringLiteral("/kestrova_lifespan.onnx")}) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

QString OnnxLifespanPredictor::modelPath()
{
    const QString& directory = searchDirectoryOverride();
    return modelPathIn(directory.isEmpty() ? QCoreApplication::applicationDirPath() : directory);
}

bool OnnxLifespanPredictor::ensureLoaded()
{
    if (m_loadAttempted)
        return m_loaded;
    // Set before the attempt, so a missing file or a failed load also counts and is not tried
    // again for the next disk.
    m_loadAttempted = true;
    const QString path = modelPath();
    if (path.isEmpty())
        return false;
    QString error;
    m_loaded = m_runner.load(path, &error);
    if (!m_loaded)
        qWarning("OnnxLifespanPredictor: cannot load %s: %s", qUtf8Printable(path), qUtf8Printable(error));
    return m_loaded;
}

LifespanFeatures OnnxLifespanPredictor::buildFeatures(const DiskInfo& disk)
{
    constexpr double BytesPerTerabyte = 1099511627776.0; // 2^40
    // The model receives these values by position, so their order and scaling must match what it
    // was trained on. Swapping two entries would raise no error, only wrong estimates.
    return {
        ratioOf(disk.healthScore, 100),
        ratioOrUnknown(disk.powerOnHours, 80000, UnknownValue),
        ratioOrUnknown(disk.temperatureC, 100, UnknownTemperature),
        logCount(disk.reallocatedSectors),
        logCount(disk.pendingSectors),
        logCount(disk.uncorrectableSectors),
        ratioOrUnknown(disk.lifeRemainingPercent, 100, UnknownValue),
        ratioOrUnknown(disk.percentageUsed, 100, UnknownValue),
        disk.mediaType == MediaSsd ? 1.0F : 0.0F,
        disk.predictFailure ? 1.0F : 0.0F,
        float(std::clamp(double(disk.bytesWritten) / BytesPerTerabyte, 0.0, 100.0) / 100.0),
        disk.smartSupported ? 1.0F : 0.0F,
    };
}

LifespanEstimate OnnxLifespanPredictor::estimateFromOutput(float months)
{
    LifespanEstimate e;
    if (!std::isfinite(months))
        return e;
    // Any finite output ends within 1 to 120: -5 becomes 1 and 500 becomes 120. The month count is
    // therefore positive, which LifespanEstimator::estimate needs to accept it.
    e.months = roundedMonths(months, 1, MaxModelMonths);
    e.confidence = QStringLiteral("ai");
    e.fromAi = true;
    e.summary = tr("AI estimated remaining life: ~%1 months (%2)").arg(e.months).arg(tr("AI prediction"));
    e.basis = tr("ONNX model prediction from SMART wear, temperature, runtime, and sector indicators.");
    return e;
}

LifespanEstimate OnnxLifespanPredictor::predict(const DiskInfo& disk)
{
    QMutexLocker lock(&mutex());
    // Checked again under this lock, because the state may have changed since the caller released
    // the mutex after its own check.
    if (!ensureLoaded() || !m_runner.isLoaded())
        return {};
    const OnnxModelRunner::Result result = m_runner.run(buildFeatures(disk));
    switch (result.outcome) {
    case OnnxModelRunner::Outcome::Value:
        return estimateFromOutput(result.value);
    // Only this disk goes without a model estimate; the model stays loaded for the next one.
    case OnnxModelRunner::Outcome::NoOutput:
        return {};
    case OnnxModelRunner::Outcome::Failed:
        break;
    }
    // A model that fails once is dropped for the rest of the run; the rules answer from now on.
    qWarning("OnnxLifespanPredictor: prediction failed, using the rules: %s", qUtf8Printable(result.error));
    // m_loadAttempted stays true, so ensureLoaded now returns false without loading the file
    // again.
    m_loaded = false;
    m_runner.unload();
    return {};
}

void OnnxLifespanPredictor::resetForTesting(const QString& directory)
{
    OnnxLifespanPredictor& predictor = instance();
    QMutexLocker lock(&mutex());
    predictor.m_runner.unload();
    // Clearing this flag is what lets the next ensureLoaded search again, in the new directory.
    predictor.m_loadAttempted = false;
    predictor.m_loaded = false;
    searchDirectoryOverride() = directory;
}
