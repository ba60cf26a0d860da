#pragma once

#include <QString>
#include <QThread>
#include <QUrl>
#include <atomic>

// A hostile HTTP peer on 127.0.0.1, on a thread of its own so that it keeps sending
// whatever the client's thread does: once a request arrives it answers
// "HTTP/1.1 200 OK" and then header lines "X-H: <1,000 x a>" for ever, as fast as
// the client reads them (or one every lineIntervalMs), until the client closes the
// connection. With a certificate and key (PEM files) it speaks TLS.
class EndlessHeaderPeer {
public:
    explicit EndlessHeaderPeer(int lineIntervalMs = 0, const QString& certificatePath = {}, const QString& keyPath = {});
    ~EndlessHeaderPeer();
    EndlessHeaderPeer(const EndlessHeaderPeer&) = delete;
    EndlessHeaderPeer& operator=(const EndlessHeaderPeer&) = delete;

    bool start();   // false when it could not listen
    QUrl url(const QString& path) const;   // http or https by the peer's kind

    int accepted() const { return accepted_.load(); }   // connections so far
    int closed() const { return closed_.load(); }       // of those, closed by the client
    qint64 bytesSent() const { return sent_.load(); }

private:
    int lineIntervalMs_;
    QString certificatePath_;
    QString keyPath_;
    QThread thread_;
    std::atomic<quint16> port_{0};
    std::atomic_int accepted_{0};
    std::atomic_int closed_{0};
    std::atomic<qint64> sent_{0};
};
