#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QHostAddress>
#include <QList>
#include <QSemaphore>
#include <QThread>

// An SMTP peer on 127.0.0.1 (or another loopback address) that follows a fixed script in its own thread, so the
// blocking client under test can talk to it. It does what a real server will not:
// replies split across packets, several lines in one packet, silence, bad codes.
class ScriptedSmtpPeer : public QThread {
public:
    struct Step {
        enum Kind { Send, ReadLine, ReadData, Pause, Silence, Flood } kind;
        QByteArray bytes;
        int ms = 0;
    };
    static Step send(const QByteArray& bytes) { return {Step::Send, bytes}; }
    static Step readLine() { return {Step::ReadLine, {}}; }
    static Step readData() { return {Step::ReadData, {}}; }   // up to and including CRLF "." CRLF
    static Step pause(int ms) { return {Step::Pause, {}, ms}; }
    static Step silence() { return {Step::Silence, {}}; }     // answers nothing until the client leaves
    // A hostile server: sends the bytes again and again, every ms milliseconds (0: at
    // once), until the client leaves (at most 20 s and 32 MiB, then silence).
    static Step flood(const QByteArray& bytes, int ms = 0) { return {Step::Flood, bytes, ms}; }

    explicit ScriptedSmtpPeer(QList<Step> steps) : steps_(std::move(steps)) {}
    ~ScriptedSmtpPeer() override { wait(); }

    // Starts listening and gives the port.
    quint16 listen(const QHostAddress& address = QHostAddress(QHostAddress::LocalHost));
    // After the client is done: every line the client sent outside DATA, without CRLF,
    // then the raw DATA payload and any bytes after the last line.
    QByteArrayList commands();
    QByteArray data();
    QByteArray trailing();
    // Whether the client closed the connection while it was being flooded.
    bool clientLeftFlood();

protected:
    void run() override;

private:
    QList<Step> steps_;
    QSemaphore listening_;
    QHostAddress address_;
    quint16 port_ = 0;
    QByteArrayList commands_;
    QByteArray data_;
    QByteArray trailing_;
    bool clientLeftFlood_ = false;
};
