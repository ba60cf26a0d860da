#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

namespace platform {

// Per-user protection of small secrets kept in the settings store: only the same
// user account (holding the same key) can reverse what protect() produced.
class DataProtection {
public:
    virtual ~DataProtection() = default;
    // The protected bytes, or nothing when protection is unavailable (error set).
    virtual std::optional<QByteArray> protect(const QByteArray& clear, QString* error = nullptr) = 0;
    // The clear bytes, or nothing when the bytes were not produced by this user's
    // key or were altered (error set).
    virtual std::optional<QByteArray> unprotect(const QByteArray& stored, QString* error = nullptr) = 0;
};

// AES-256-GCM with a random 256-bit key kept in a file readable by its owner only
// (mode 0600). The key file is created on the first protect(); unprotect() never
// creates it. Stored form: "KVP1" | 12-byte nonce | cipher text | 16-byte tag.
class KeyFileDataProtection : public DataProtection {
public:
    explicit KeyFileDataProtection(QString keyFilePath);
    std::optional<QByteArray> protect(const QByteArray& clear, QString* error = nullptr) override;
    std::optional<QByteArray> unprotect(const QByteArray& stored, QString* error = nullptr) override;
    const QString& keyFilePath() const { return m_keyFilePath; }

private:
    std::optional<QByteArray> key(bool create, QString* error);
    QString m_keyFilePath;
    QByteArray m_key; // cached once read or created
};

// The per-user key file outside any portable settings folder:
// $XDG_CONFIG_HOME (or ~/.config) + "/Tolvane/kestrova-secrets.key".
QString defaultSecretKeyFilePath();

// The protection used by the settings code. Until one is installed, a
// KeyFileDataProtection on defaultSecretKeyFilePath() is created on first use.
DataProtection& currentDataProtection();
void installDataProtection(std::shared_ptr<DataProtection> protection);

} // namespace platform
