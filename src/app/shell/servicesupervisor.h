#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

class QProcess;

// The exit status of a service child that found the program already running for this
// user and handed its start over to that instance.
constexpr int kHandedOverExitCode = 3;

// Service mode: keeps one child of the program running ("--monitor-only"). Every
// check interval (5000 ms) a child that has ended is replaced; a replacement that
// fails to start is not retried. A child that handed over to a running instance
// is not replaced either: the supervisor stops and says so (handedOver). stop()
// ends the child.
class ServiceSupervisor : public QObject {
    Q_OBJECT
public:
    ServiceSupervisor(QString program, QStringList arguments, int checkIntervalMs = 5000, QObject* parent = nullptr);
    ~ServiceSupervisor() override;

    // Starts the first child; false when it could not be started.
    bool start();
    // Ends the child (asked to terminate, killed after 5000 ms) and stops checking.
    void stop();

    bool hasChild() const;
    qint64 childPid() const;
    int startCount() const { return m_startCount; }

Q_SIGNALS:
    void childStarted(qint64 pid);
    void handedOver();

private:
    bool startChild();
    void checkChild();

    QString m_program;
    QStringList m_arguments;
    QTimer m_check;
    QProcess* m_child = nullptr;
    int m_startCount = 0;
};

// Whether this process is the service's child: nobody sits at it, so it shows
// nothing that waits for a person.
bool isServiceChild();

// "--service": supervises "<program> --monitor-only" until SIGTERM or SIGINT.
int runServiceMode(int argc, char* argv[]);
