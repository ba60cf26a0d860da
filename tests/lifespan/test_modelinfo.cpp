/*
 * Checks how the lifespan predictor finds its ONNX model and how it describes that model in one
 * line of text. Each test that needs files builds a throwaway folder, then either passes it to
 * modelPathIn() or sets it as the override through resetForTesting(), which modelPath() and
 * modelInfoText() then follow. That override is static state shared by the tests, so it is reset
 * after each one. The text cases are table rows that pair a meta file's content with the expected
 * line.
 */
#include "disk/lifespan/onnxlifespanpredictor.h"
#include "support/testregistry.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// Creates missing parent folders first, since QFile does not. Returns false when the open fails or
// fewer bytes are accepted than given; the file is closed on return, so callers can read it
// straight away.
bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

class ModelInfoTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this after each test function and each data row, so no override outlives its
    // temporary folder.
    void cleanup() { OnnxLifespanPredictor::resetForTesting(QString()); }

    void modelPath()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(OnnxLifespanPredictor::modelPathIn(dir.path()).isEmpty());

        // A folder with the model's name is not a model.
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("models/kestrova_lifespan.onnx"))));
        QVERIFY(OnnxLifespanPredictor::modelPathIn(dir.path()).isEmpty());

        // The folder still occupies the models/ name here, so this shows that the search passes
        // over it and goes on to the second place.
        const QString beside = dir.filePath(QStringLiteral("kestrova_lifespan.onnx"));
        QVERIFY(writeFile(beside, "model"));
        QCOMPARE(OnnxLifespanPredictor::modelPathIn(dir.path()), beside);

        // The folder has to go first: a file cannot be created under a name that a directory
        // holds.
        QVERIFY(QDir(dir.filePath(QStringLiteral("models/kestrova_lifespan.onnx"))).removeRecursively());
        const QString inModels = dir.filePath(QStringLiteral("models/kestrova_lifespan.onnx"));
        QVERIFY(writeFile(inModels, "model"));
        // Both files exist now, so this fixes the order: models/ wins over the outer folder.
        QCOMPARE(OnnxLifespanPredictor::modelPathIn(dir.path()), inModels);

        OnnxLifespanPredictor::resetForTesting(dir.path());
        QCOMPARE(OnnxLifespanPredictor::modelPath(), inModels);
    }

    void besideTheExecutable()
    {
        // Without an override the model is looked for in the program's own folder.
        const QString expected = OnnxLifespanPredictor::modelPathIn(QCoreApplication::applicationDirPath());
        QCOMPARE(OnnxLifespanPredictor::modelPath(), expected);
    }

    void description_data()
    {
        QTest::addColumn<bool>("withModel");
        QTest::addColumn<QByteArray>("meta"); // null: no meta file
        QTest::addColumn<QString>("text");

        const QString plain = QStringLiteral("AI model: kestrova_lifespan.onnx");
        QTest::newRow("no model") << false << QByteArray() << "AI model: not bundled";
        QTest::newRow("model without meta file") << true << QByteArray() << plain;
        QTest::newRow("meta not JSON") << true << QByteArray("{modelVersion: 2") << plain;
        QTest::newRow("meta is an array") << true << QByteArray(R"(["1.0", "Backblaze"])") << plain;
        QTest::newRow("only the error") << true << QByteArray(R"({"validationMaeMonths": 3.5})") << plain;
        // Empty strings count as missing, so the error figure alone again gives the plain line.
        QTest::newRow("empty version and dataset")
            << true << QByteArray(R"({"modelVersion": "", "datasetSource": "", "validationMaeMonths": 3.5})") << plain;
        QTest::newRow("everything")
            << true << QByteArray(R"({"modelVersion": "1.2", "datasetSource": "Backblaze 2024", "validationMaeMonths": 3.456})")
            << "AI model v1.2 (Backblaze 2024, validation MAE 3.46 months)";
        // Zero is a valid error and is printed, unlike a negative one; the missing version becomes
        // "?".
        QTest::newRow("error of zero")
            << true << QByteArray(R"({"datasetSource": "Backblaze", "validationMaeMonths": 0})")
            << "AI model v? (Backblaze, validation MAE 0.00 months)";
        QTest::newRow("version only") << true << QByteArray(R"({"modelVersion": "3"})") << "AI model v3 (unknown)";
        QTest::newRow("negative error")
            << true << QByteArray(R"({"modelVersion": "1.2", "datasetSource": "lab", "validationMaeMonths": -1})")
            << "AI model v1.2 (lab)";
        QTest::newRow("error as text is missing")
            << true << QByteArray(R"({"modelVersion": "1.2", "datasetSource": "lab", "validationMaeMonths": "3.5"})")
            << "AI model v1.2 (lab)";
        // Chained arg() calls would fail here: "v%1 (%2)" would become "v%2 (%2)", then "v%1 set
        // (%1 set)".
        QTest::newRow("placeholders in the values stay literal")
            << true << QByteArray(R"({"modelVersion": "%2", "datasetSource": "%1 set"})") << "AI model v%2 (%1 set)";
    }

    void description()
    {
        QFETCH(bool, withModel);
        QFETCH(QByteArray, meta);
        QFETCH(QString, text);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The meta file sits beside the model, here in the models/ folder.
        if (withModel)
            QVERIFY(writeFile(dir.filePath(QStringLiteral("models/kestrova_lifespan.onnx")), "model"));
        // Tests for null, not empty: an empty but non-null array would still create a file.
        if (!meta.isNull())
            QVERIFY(writeFile(dir.filePath(QStringLiteral("models/kestrova_lifespan.meta.json")), meta));
        // A meta file in the other folder is not the model's.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("kestrova_lifespan.meta.json")), R"({"modelVersion": "wrong"})"));

        OnnxLifespanPredictor::resetForTesting(dir.path());
        QCOMPARE(OnnxLifespanPredictor::modelInfoText(), text);
    }
};

KESTROVA_TEST_CLASS(ModelInfoTextTest)
#include "test_modelinfo.moc"
