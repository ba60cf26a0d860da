#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

// Writes the test models with tests/lifespan/write_test_models.py (python3-onnx).
// Debian's interpreter comes first: a python3 earlier in PATH may lack the onnx module.
// Returns an empty string on success, else what went wrong.
inline QString writeTestModels(const QString& linearModel, const QString& wrongInputModel)
{
    const QString script = QStringLiteral(KESTROVA_SOURCE_DIR "/tests/lifespan/write_test_models.py");
    QStringList interpreters{QStringLiteral("/usr/bin/python3")};
    const QString fromPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (!fromPath.isEmpty())
        interpreters << fromPath;
    QString problems;
    for (const QString& python : interpreters) {
        if (!QFile::exists(python))
            continue;
        QDir().mkpath(QFileInfo(linearModel).absolutePath());
        QDir().mkpath(QFileInfo(wrongInputModel).absolutePath());
        QProcess process;
        process.start(python, {script, linearModel, wrongInputModel});
        if (process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            return {};
        problems += python + QStringLiteral(": ") + QString::fromUtf8(process.readAllStandardError()) + QLatin1Char('\n');
    }
    return problems.isEmpty() ? QStringLiteral("no python3 found") : problems;
}
