#pragma once

#include "disk/diskinfo.h"
#include "disk/lifespan/lifespanestimate.h"
#include "disk/lifespan/onnxmodelrunner.h"

#include <QCoreApplication>
#include <QMutex>

// The optional remaining-life model ("kestrova_lifespan.onnx" beside the
// executable). One process-wide object: the model is loaded at most once, and a
// model that fails to load or raises an error while running is not tried again
// until the program restarts. ensureLoaded and predict run only under mutex().
class OnnxLifespanPredictor {
    Q_DECLARE_TR_FUNCTIONS(OnnxLifespanPredictor)
public:
    static OnnxLifespanPredictor& instance();
    static QMutex& mutex();

    // The model file beside the executable, or empty when there is none.
    static QString modelPath();
    // Loads the model on the first call; later calls report the outcome of that
    // first attempt. The caller holds mutex().
    bool ensureLoaded();
    static LifespanFeatures buildFeatures(const DiskInfo& disk);
    // The model's estimate, or a default estimate (months -1) when it gives none.
    // Takes mutex() itself.
    LifespanEstimate predict(const DiskInfo& disk);
    // One-line description of the installed model for the about box.
    static QString modelInfoText();

    // The model file within `directory` ("models/" first), or empty.
    static QString modelPathIn(const QString& directory);
    static QString modelInfoTextFor(const QString& modelFile);
    // The estimate for one raw model output. A NaN or infinite output is no
    // result (months -1), so the rules answer instead.
    static LifespanEstimate estimateFromOutput(float months);

    // Tests only: forgets the loaded model and its failed state and looks for
    // the model in `directory` from now on (empty: beside the executable).
    static void resetForTesting(const QString& directory);

private:
    OnnxLifespanPredictor() = default;

    OnnxModelRunner m_runner;
    bool m_loadAttempted = false;
    bool m_loaded = false;
};
