/*
 * Starts a second copy of the program and lets that copy wait for the single-instance name. The
 * two sides communicate through an environment variable, set only in the child's environment and
 * read once on its side.
 */
#include "app/shell/restart.h"

#include "app/shell/singleinstanceguard.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

const char kReplacesInstanceVariable[] = "KESTROVA_REPLACES_INSTANCE";

bool startSuccessorInstance()
{
    QProcess process;
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setArguments({});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kReplacesInstanceVariable), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    return process.startDetached();
}

bool listenAsInstance(SingleInstanceGuard& guard, int timeoutMs)
{
    // Must be read before the next line removes it.
    const bool successor = !qEnvironmentVariableIsEmpty(kReplacesInstanceVariable);
    qunsetenv(kReplacesInstanceVariable);
    if (guard.listen())
        return true;
    if (!successor)
        return false;
    // With 30000 ms and a pause of 100 ms, at most about 300 further tries follow, blocking the
    // calling thread.
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QThread::msleep(100);
        if (guard.listen())
            return true;
    }
    return false;
}
