/*
 * Builds the one-line model description, falling back step by step: no model file, a model without
 * usable metadata, then metadata with or without an error figure. A broken or missing metadata
 * file is not reported as an error.
 */
#include "disk/lifespan/onnxlifespanpredictor.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

// Describes the installed model from "kestrova_lifespan.meta.json" beside it.
// Reads files only, so it needs no lock.
QString OnnxLifespanPredictor::modelInfoTextFor(const QString& modelFile)
{
    if (modelFile.isEmpty())
        return tr("AI model: not bundled");
    const QString plain = tr("AI model: kestrova_lifespan.onnx");
    QFile metaFile(QFileInfo(modelFile).absolutePath() + QStringLiteral("/kestrova_lifespan.meta.json"));
    if (!metaFile.open(QIODevice::ReadOnly))
        return plain;
    const QJsonDocument document = QJsonDocument::fromJson(metaFile.readAll());
    if (!document.isObject())
        return plain;
    const QJsonObject meta = document.object();
    // toString gives an empty string for a missing key and also for a non-string value, so a
    // version written as a JSON number counts as absent.
    const QString version = meta.value(QLatin1String("modelVersion")).toString();
    const QString dataset = meta.value(QLatin1String("datasetSource")).toString();
    if (version.isEmpty() && dataset.isEmpty())
        return plain;

    // One known field is enough: version "2" without a dataset gives "AI model v2 (unknown)".
    const QString v = version.isEmpty() ? QStringLiteral("?") : version;
    const QString d = dataset.isEmpty() ? QStringLiteral("unknown") : dataset;
    // The default of -1 marks a missing or non-numeric figure, so a real error of 0 is still
    // shown.
    const double maeMonths = meta.value(QLatin1String("validationMaeMonths")).toDouble(-1.0);
    if (maeMonths >= 0)
        return tr("AI model v%1 (%2, validation MAE %3 months)").arg(v, d, QString::number(maeMonths, 'f', 2));
    return tr("AI model v%1 (%2)").arg(v, d);
}

QString OnnxLifespanPredictor::modelInfoText() { return modelInfoTextFor(modelPath()); }
