#include "disk/lifespan/onnxmodelrunner.h"

#include <QFile>

#ifdef KESTROVA_HAVE_ONNXRUNTIME

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

#define ORT_API_MANUAL_INIT
#include <onnxruntime_cxx_api.h>

namespace {

using GetApiBaseFunction = const OrtApiBase* (*)();

// The runtime (about 47 MB) is loaded only when a model is about to be used, so a
// start without an estimate never maps it. Looked for beside the executable first
// (where a deployment puts it), then where this build found it, then through the
// system's library search.
GetApiBaseFunction resolveGetApiBase(QString* error)
{
    QStringList candidates{QCoreApplication::applicationDirPath() + QStringLiteral("/libonnxruntime.so.1")};
#ifdef KESTROVA_ONNXRUNTIME_LIBRARY
    candidates << QStringLiteral(KESTROVA_ONNXRUNTIME_LIBRARY);
#endif
    QStringList failures;
    for (const QString& candidate : candidates) {
        if (!QFileInfo(candidate).isFile())
            continue;
        QLibrary library(candidate);
        if (auto function = reinterpret_cast<GetApiBaseFunction>(library.resolve("OrtGetApiBase")))
            return function;
        failures << library.errorString();
    }
    QLibrary system(QStringLiteral("onnxruntime"), 1);
    if (auto function = reinterpret_cast<GetApiBaseFunction>(system.resolve("OrtGetApiBase")))
        return function;
    failures << system.errorString();
    if (error)
        *error = QStringLiteral("cannot load the ONNX Runtime library: %1").arg(failures.join(QStringLiteral("; ")));
    return nullptr;
}

// Loads the runtime and binds the C++ wrapper to it, once per process. The wrapper
// is bound by hand so that a library without our API version is detected instead
// of crashing on a null function table.
bool bindApi(QString* error = nullptr)
{
    static QString failure;
    static const bool bound = [] {
        const GetApiBaseFunction getApiBase = resolveGetApiBase(&failure);
        if (!getApiBase)
            return false;
        const OrtApiBase* base = getApiBase();
        const OrtApi* api = base ? base->GetApi(ORT_API_VERSION) : nullptr;
        if (!api) {
            failure = QStringLiteral("ONNX Runtime %1 lacks C API version %2")
                          .arg(QString::fromUtf8(base ? base->GetVersionString() : "?"))
                          .arg(ORT_API_VERSION);
            return false;
        }
        Ort::InitApi(api);
        return true;
    }();
    if (!bound && error)
        *error = failure;
    return bound;
}

void setError(QString* error, const char* text)
{
    if (error)
        *error = QString::fromUtf8(text);
}

} // namespace

struct OnnxModelRunner::Runtime {
    std::unique_ptr<Ort::Env> env; // created with the first load, kept while the runner lives
    std::unique_ptr<Ort::Session> session;
};

OnnxModelRunner::OnnxModelRunner() : m_runtime(std::make_unique<Runtime>()) {}
OnnxModelRunner::~OnnxModelRunner() = default;

bool OnnxModelRunner::runtimeAvailable() { return bindApi(); }

bool OnnxModelRunner::load(const QString& modelFile, QString* error)
{
    unload();
    if (!bindApi(error))
        return false;
    try {
        if (!m_runtime->env)
            m_runtime->env = std::make_unique<Ort::Env>(ORT_LOGGING_LEVEL_WARNING, "Tolvane");
        Ort::SessionOptions options;
        options.SetIntraOpNumThreads(1);
        options.SetGraphOptimizationLevel(GraphOptimizationLevel::ORT_ENABLE_BASIC);
#ifdef _WIN32
        const std::wstring path = modelFile.toStdWString();
        m_runtime->session = std::make_unique<Ort::Session>(*m_runtime->env, path.c_str(), options);
#else
        const QByteArray path = QFile::encodeName(modelFile);
        m_runtime->session = std::make_unique<Ort::Session>(*m_runtime->env, path.constData(), options);
#endif
        return true;
    } catch (const std::exception& e) {
        m_runtime->session.reset();
        setError(error, e.what());
    } catch (...) {
        m_runtime->session.reset();
        setError(error, "unknown ONNX Runtime error");
    }
    return false;
}

bool OnnxModelRunner::isLoaded() const { return m_runtime->session != nullptr; }

OnnxModelRunner::Result OnnxModelRunner::run(const LifespanFeatures& features)
{
    Result result;
    if (!m_runtime->session) {
        result.error = QStringLiteral("no model loaded");
        return result;
    }
    try {
        // The tensor wraps this copy without taking ownership; it must outlive the run.
        LifespanFeatures input = features;
        const std::array<int64_t, 2> shape{1, int64_t(input.size())};
        const Ort::MemoryInfo memory = Ort::MemoryInfo::CreateCpu(OrtArenaAllocator, OrtMemTypeDefault);
        Ort::Value tensor = Ort::Value::CreateTensor<float>(memory, input.data(), input.size(), shape.data(), shape.size());
        const char* inputNames[] = {"features"};
        const char* outputNames[] = {"variable"};
        std::vector<Ort::Value> outputs =
            m_runtime->session->Run(Ort::RunOptions{nullptr}, inputNames, &tensor, 1, outputNames, 1);

        result.outcome = Outcome::NoOutput;
        if (outputs.empty() || static_cast<const OrtValue*>(outputs.front()) == nullptr || !outputs.front().IsTensor())
            return result;
        // Reading another element type as float would give a meaningless number.
        const Ort::TensorTypeAndShapeInfo info = outputs.front().GetTensorTypeAndShapeInfo();
        if (info.GetElementType() != ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT || info.GetElementCount() == 0)
            return result;
        result.value = outputs.front().GetTensorData<float>()[0];
        result.outcome = Outcome::Value;
    } catch (const std::exception& e) {
        result = Result{Outcome::Failed, 0.0F, QString::fromUtf8(e.what())};
    } catch (...) {
        result = Result{Outcome::Failed, 0.0F, QStringLiteral("unknown ONNX Runtime error")};
    }
    return result;
}

void OnnxModelRunner::unload() { m_runtime->session.reset(); }

#else // no ONNX Runtime in this build: the rules answer every estimate

struct OnnxModelRunner::Runtime {};

OnnxModelRunner::OnnxModelRunner() = default;
OnnxModelRunner::~OnnxModelRunner() = default;

bool OnnxModelRunner::runtimeAvailable() { return false; }

bool OnnxModelRunner::load(const QString&, QString* error)
{
    if (error)
        *error = QStringLiteral("built without ONNX Runtime");
    return false;
}

bool OnnxModelRunner::isLoaded() const { return false; }

OnnxModelRunner::Result OnnxModelRunner::run(const LifespanFeatures&)
{
    return Result{Outcome::Failed, 0.0F, QStringLiteral("built without ONNX Runtime")};
}

void OnnxModelRunner::unload() {}

#endif
