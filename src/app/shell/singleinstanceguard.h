#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalServer;

// One running instance per user: the first start listens on a local socket, a later
// start hands it "show" or "noop" and exits.
class SingleInstanceGuard : public QObject {
    Q_OBJECT
public:
    SingleInstanceGuard() = default;
    ~SingleInstanceGuard() override;

    // "Kestrova_SingleInstance_" + USERNAME (the login name when that is unset,
    // "default" when both are empty).
    static QString serverName();
    // Where the socket lives: inside the user's private runtime folder, so no other
    // account can take or pre-empt the name.
    static QString serverAddress();

    // Becomes the first instance: true when listening. A live instance's socket is
    // never removed; only a stale one (nobody accepts on it) is cleared first.
    bool listen();

    // Second start: delivers the message to the running instance within timeoutMs
    // for the connection and again for the write; false when it could not.
    static bool sendToRunningInstance(const QByteArray& message, int timeoutMs = 2000);

    QLocalServer* server = nullptr;

Q_SIGNALS:
    void secondaryInstanceMessage(const QByteArray& message);
};
