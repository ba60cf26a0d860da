#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace platform {

// What a finished (or abandoned) child process left behind.
struct ProcessResult {
    bool started = false;   // the program could be started at all
    bool finished = false;  // it ended normally within the time limit
    bool timedOut = false;  // it was still running at the time limit and was killed
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;
};

// Runs a program with an argument list (never through a shell) and waits for it.
// The system tools the program drives (task scheduler, service manager) are reached
// only through this port, so tests can replay recorded outputs.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    virtual ProcessResult run(const QString& program, const QStringList& arguments, int timeoutMs) = 0;
};

// One word for a POSIX shell whatever it holds: in single quotes, each single
// quote inside written as '\''. For command texts the user runs or /bin/sh runs.
QString shellWord(QString value);

// Starts the program itself with QProcess; a child that outlives the limit is killed.
class SystemProcessRunner : public ProcessRunner {
public:
    ProcessResult run(const QString& program, const QStringList& arguments, int timeoutMs) override;
};

} // namespace platform
