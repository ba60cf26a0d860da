#include "app/shell/servicesupervisor.h"

#include "platform/system/processinfo.h"
#include "platform/system/terminationsignal.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTextStream>

namespace {
constexpr int kStopWaitMs = 5000;
// Set in the environment of the service's child.
constexpr char kServiceChildVariable[] = "KESTROVA_SERVICE_CHILD";
} // namespace

bool isServiceChild()
{
    return qEnvironmentVariable(kServiceChildVariable) == QLatin1String("1");
}

ServiceSupervisor::ServiceSupervisor(QString program, QStringList arguments, int checkIntervalMs, QObject* parent)
    : QObject(parent)
    , m_program(std::move(program))
    , m_arguments(std::move(arguments))
{
    m_check.setInterval(checkIntervalMs);
    connect(&m_check, &QTimer::timeout, this, &ServiceSupervisor::checkChild);
}

ServiceSupervisor::~ServiceSupervisor()
{
    stop();
}

bool ServiceSupervisor::start()
{
    if (!startChild())
        return false;
    m_check.start();
    return true;
}

void ServiceSupervisor::stop()
{
    m_check.stop();
    if (!m_child)
        return;
    if (m_child->state() != QProcess::NotRunning) {
        // A graceful end lets the monitor close its database; a hung child is killed.
        m_child->terminate();
        if (!m_child->waitForFinished(kStopWaitMs)) {
            m_child->kill();
            m_child->waitForFinished(kStopWaitMs);
        }
    }
    delete m_child;
    m_child = nullptr;
}

bool ServiceSupervisor::hasChild() const
{
    return m_child && m_child->state() != QProcess::NotRunning;
}

qint64 ServiceSupervisor::childPid() const
{
    return m_child ? m_child->processId() : 0;
}

bool ServiceSupervisor::startChild()
{
    delete m_child;
    m_child = new QProcess(this);
    m_child->setProgram(m_program);
    m_child->setArguments(m_arguments);
    m_child->setStandardInputFile(QProcess::nullDevice());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kServiceChildVariable), QStringLiteral("1"));
    m_child->setProcessEnvironment(environment);
    m_child->setProcessChannelMode(QProcess::ForwardedChannels);
    m_child->start();
    if (!m_child->waitForStarted()) {
        delete m_child;
        m_child = nullptr;
        return false;
    }
    ++m_startCount;
    Q_EMIT childStarted(m_child->processId());
    return true;
}

void ServiceSupervisor::checkChild()
{
    if (!m_child || m_child->state() != QProcess::NotRunning)
        return;
    // Another instance already monitors for this user: a new child would only hand
    // over again, every check, for as long as the service runs.
    if (m_child->exitStatus() == QProcess::NormalExit && m_child->exitCode() == kHandedOverExitCode) {
        m_check.stop();
        Q_EMIT handedOver();
        return;
    }
    // A failed replacement leaves the service running without a child until stopped.
    if (!startChild())
        m_check.stop();
}

int runServiceMode(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QString program = platform::executablePath();
    if (program.isEmpty())
        program = QCoreApplication::applicationFilePath();
    ServiceSupervisor supervisor(program, {QStringLiteral("--monitor-only")});
    platform::TerminationSignal termination;
    QObject::connect(&termination, &platform::TerminationSignal::terminationRequested, &app, [&] {
        supervisor.stop();
        app.quit();
    });
    QObject::connect(&supervisor, &ServiceSupervisor::handedOver, &app, [&] {
        QTextStream(stdout) << "[Kestrova] service: Kestrova already runs for this user (its monitor-only start "
                               "handed over to that instance); the service ends.\n";
        app.quit();
    });
    if (!supervisor.start())
        return 0; // the service reports itself stopped; the dispatcher still returns normally
    return app.exec();
}
