/*
 * Creates backends by name and keeps one shared backend for the process, guarded by a mutex.
 * Creating does not install: the result takes effect only through installBackend.
 */
#include "platform/backend.h"

#include "platform/linux/linuxbackend.h"
#include "platform/sim/simbackend.h"

#include <QMutex>
#include <QMutexLocker>

namespace platform {

namespace {
QMutex g_backendMutex;
std::shared_ptr<Backend> g_backend;
} // namespace

std::shared_ptr<Backend> createBackend(const QString& name, const QString& simFixtureDir, QString* error)
{
    if (name == QLatin1String("sim"))
        return SimBackend::fromFolder(simFixtureDir, error);
    // An empty name counts as linux, so a variable that is set but empty works like an unset one.
    if (name == QLatin1String("linux") || name.isEmpty())
        return std::make_shared<LinuxBackend>();
    if (error)
        *error = QStringLiteral("Unknown platform backend \"%1\" (expected sim or linux)").arg(name);
    return nullptr;
}

std::shared_ptr<Backend> createBackendFromEnvironment(const QString& defaultSimDir, QString* error)
{
    const QString name = qEnvironmentVariable("KESTROVA_PLATFORM", QStringLiteral("linux"));
    const QString simDir = qEnvironmentVariable("KESTROVA_SIM_DIR", defaultSimDir);
    return createBackend(name, simDir, error);
}

Backend& currentBackend()
{
    // The lock spans test and creation, so two threads cannot both create a backend.
    QMutexLocker lock(&g_backendMutex);
    if (!g_backend)
        g_backend = std::make_shared<LinuxBackend>();
    return *g_backend;
}

void installBackend(std::shared_ptr<Backend> backend)
{
    QMutexLocker lock(&g_backendMutex);
    // Installing null makes the next currentBackend() create a LinuxBackend.
    g_backend = std::move(backend);
}

} // namespace platform
