/*
 * Swaps a scripted tool runner and a recording power control into the installed system ports for
 * the life of one ScriptedPorts object. A test creates it first, queues results on runner, calls
 * the code and then reads runner->calls; the destructor installs plain simulated ports again.
 */
#pragma once

#include "platform/sim/scriptedprocessrunner.h"
#include "platform/system/systemports.h"

#include <QTemporaryDir>
#include <memory>

// Lets ProcessResult be a column type for QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(platform::ProcessResult)

namespace shelltest {

// System ports rooted in a temporary folder with a scripted tool runner.
struct ScriptedPorts {
    QTemporaryDir dir;
    std::shared_ptr<platform::ScriptedProcessRunner> runner = std::make_shared<platform::ScriptedProcessRunner>();
    std::shared_ptr<platform::RecordingPowerControl> power = std::make_shared<platform::RecordingPowerControl>();

    ScriptedPorts()
    {
        platform::SystemPorts ports = platform::createSystemPorts(QStringLiteral("sim"), dir.path());
        // Replaced before the installation, so that no code runs against the default runner.
        ports.processes = runner;
        ports.power = power;
        platform::installSystemPorts(ports);
    }
    ~ScriptedPorts() { platform::installSystemPorts(platform::createSystemPorts(QStringLiteral("sim"), QString())); }
};

inline platform::ProcessResult exited(int code, const QByteArray& out, const QByteArray& err = QByteArray())
{
    return platform::ScriptedProcessRunner::exited(code, out, err);
}

} // namespace shelltest
