#pragma once

#include <QString>
#include <memory>

namespace platform {

// One FTP account. The password travels only in the login exchange, never in a URL.
struct FtpAccount {
    QString host;
    quint16 port = 21;
    QString user;
    QString password;
};

// Plain FTP uploads in passive binary mode over one control connection, which
// later files reuse. Error texts name the server but never the password.
class FtpUploadSession {
public:
    explicit FtpUploadSession(FtpAccount account);
    ~FtpUploadSession();
    FtpUploadSession(const FtpUploadSession&) = delete;
    FtpUploadSession& operator=(const FtpUploadSession&) = delete;

    // Connects and logs in.
    bool open(QString* error);
    // Stores one local file at the remote path ("/" separated; relative to the login
    // folder unless it starts with "/"), creating the remote folders it needs.
    bool storeFile(const QString& localPath, const QString& remotePath, QString* error);

private:
    struct Handle;
    QString redacted(const QString& text) const;

    FtpAccount account_;
    std::unique_ptr<Handle> handle_;
};

} // namespace platform
