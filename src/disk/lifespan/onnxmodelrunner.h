#pragma once

#include <QString>

#include <array>
#include <memory>

// The model's input: 12 features in a fixed order (see OnnxLifespanPredictor::buildFeatures).
using LifespanFeatures = std::array<float, 12>;

// The only code that talks to ONNX Runtime, which it loads on first use. Every runtime error is caught here
// and comes back as a failure with its message, so nothing thrown by the runtime
// crosses into the rest of the program. Not thread-safe: the predictor
// serialises all calls under its mutex. Without ONNX Runtime in the build every
// load fails and the estimate falls back to the rules.
class OnnxModelRunner {
public:
    enum class Outcome {
        Value,    // the first output was a float tensor; `value` holds its first element
        NoOutput, // the run worked but gave no float tensor to read
        Failed,   // the runtime raised an error; `error` holds its message
    };
    struct Result {
        Outcome outcome = Outcome::Failed;
        float value = 0.0F;
        QString error;
    };

    OnnxModelRunner();
    ~OnnxModelRunner();
    OnnxModelRunner(const OnnxModelRunner&) = delete;
    OnnxModelRunner& operator=(const OnnxModelRunner&) = delete;

    // True when the build includes ONNX Runtime and its library loads (on first
    // use, not at start) and provides the API version of our headers.
    static bool runtimeAvailable();

    // Creates the inference session (one intra-op thread, basic graph
    // optimisation), replacing any earlier one.
    bool load(const QString& modelFile, QString* error = nullptr);
    bool isLoaded() const;
    // Feeds the features as input "features" of shape [1, 12] and reads output "variable".
    Result run(const LifespanFeatures& features);
    void unload();

private:
    struct Runtime;
    std::unique_ptr<Runtime> m_runtime;
};
