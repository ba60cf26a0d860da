/*
 * Quotes words for a POSIX shell and, separately, runs a child process under a time limit,
 * reporting how it ended in a ProcessResult.
 */
#include "platform/system/processrunner.h"

#include <QProcess>

namespace platform {

QString shellWord(QString value)
{
    // "it's" becomes 'it'\''s': the quotes close, an escaped quote follows, and they open again.
    return QLatin1Char('\'') + value.replace(QLatin1Char('\''), QLatin1String("'\\''")) + QLatin1Char('\'');
}

ProcessResult SystemProcessRunner::run(const QString& program, const QStringList& arguments, int timeoutMs)
{
    ProcessResult result;
    QProcess process;
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(timeoutMs))
        return result;
    result.started = true;
    if (!process.waitForFinished(timeoutMs)) {
        // The wait also fails for a child that has already ended, so the state decides.
        result.timedOut = process.state() != QProcess::NotRunning;
        process.kill();
        process.waitForFinished(1000);
        return result;
    }
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    return result;
}

} // namespace platform
