#pragma once

#include "platform/system/processrunner.h"

#include <QList>
#include <QPair>

namespace platform {

// Replays recorded tool outputs: each call takes the next scripted result whose
// program matches (or a "not found" result when none is left) and is recorded.
class ScriptedProcessRunner : public ProcessRunner {
public:
    struct Call {
        QString program;
        QStringList arguments;
        int timeoutMs = 0;
    };

    void expect(const QString& program, const ProcessResult& result) { m_script.append({program, result}); }
    ProcessResult run(const QString& program, const QStringList& arguments, int timeoutMs) override
    {
        calls.append({program, arguments, timeoutMs});
        for (int i = 0; i < m_script.size(); ++i) {
            if (m_script.at(i).first == program)
                return m_script.takeAt(i).second;
        }
        return {};
    }

    // A finished run with the given exit code and outputs (bytes as the tool wrote them).
    static ProcessResult exited(int exitCode, const QByteArray& out, const QByteArray& err = QByteArray())
    {
        ProcessResult r;
        r.started = r.finished = true;
        r.exitCode = exitCode;
        r.standardOutput = out;
        r.standardError = err;
        return r;
    }
    // A tool that was started but did not end within its limit.
    static ProcessResult timedOut()
    {
        ProcessResult r;
        r.started = true;
        return r;
    }

    QList<Call> calls;

private:
    QList<QPair<QString, ProcessResult>> m_script;
};

} // namespace platform
