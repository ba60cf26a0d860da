/*
 * Encrypts small byte strings and decrypts them again, calling libcrypto through a table of
 * function pointers. protect() and unprotect() load that table, then ask key() for the secret key,
 * which comes from m_key, from readKeyFile() or, for protect() alone, from createKeyFile(). Both
 * work on the same byte layout, so a change to its sizes or order must be made in both. One shared
 * DataProtection is kept in g_protection, a pointer guarded by g_protectionMutex.
 */
#include "platform/security/dataprotection.h"

#include "platform/security/privatefiles.h"
#include "platform/system/libraryfunction.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include <openssl/evp.h>
#include <openssl/opensslv.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr char kMagic[] = "KVP1";
constexpr int kMagicSize = 4;
constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

// libcrypto is loaded the first time a secret is protected or read instead of with
// the program: most starts read none, and the library costs more than a MiB of
// memory and its relocations at every start.
struct CryptoFunctions {
    // decltype takes only the type from the OpenSSL headers and does not use the function, so this
    // table creates no link-time dependency on libcrypto.
    decltype(&EVP_CIPHER_CTX_new) cipherContextNew = nullptr;
    decltype(&EVP_CIPHER_CTX_free) cipherContextFree = nullptr;
    decltype(&EVP_CIPHER_CTX_ctrl) cipherContextControl = nullptr;
    decltype(&EVP_aes_256_gcm) aes256Gcm = nullptr;
    decltype(&EVP_EncryptInit_ex) encryptInit = nullptr;
    decltype(&EVP_EncryptUpdate) encryptUpdate = nullptr;
    decltype(&EVP_EncryptFinal_ex) encryptFinal = nullptr;
    decltype(&EVP_DecryptInit_ex) decryptInit = nullptr;
    decltype(&EVP_DecryptUpdate) decryptUpdate = nullptr;
    decltype(&EVP_DecryptFinal_ex) decryptFinal = nullptr;
    decltype(&RAND_bytes) randomBytes = nullptr;
};

bool resolveCrypto(QLibrary& library, CryptoFunctions& f)
{
    return resolveInto(library, "EVP_CIPHER_CTX_new", &f.cipherContextNew)
        && resolveInto(library, "EVP_CIPHER_CTX_free", &f.cipherContextFree)
        && resolveInto(library, "EVP_CIPHER_CTX_ctrl", &f.cipherContextControl)
        && resolveInto(library, "EVP_aes_256_gcm", &f.aes256Gcm)
        && resolveInto(library, "EVP_EncryptInit_ex", &f.encryptInit)
        && resolveInto(library, "EVP_EncryptUpdate", &f.encryptUpdate)
        && resolveInto(library, "EVP_EncryptFinal_ex", &f.encryptFinal)
        && resolveInto(library, "EVP_DecryptInit_ex", &f.decryptInit)
        && resolveInto(library, "EVP_DecryptUpdate", &f.decryptUpdate)
        && resolveInto(library, "EVP_DecryptFinal_ex", &f.decryptFinal)
        && resolveInto(library, "RAND_bytes", &f.randomBytes);
}

// The loaded library, or null with the reason in *error.
const CryptoFunctions* loadCrypto(QString* error)
{
    return loadLibraryFunctions("crypto", OPENSSL_VERSION_MAJOR, resolveCrypto, error);
}

// Reads exactly kKeySize bytes from an existing key file; tightens loose permissions.
std::optional<QByteArray> readKeyFile(const QString& path, QString* error)
{
    // A key in a folder that another user owns or can change could be theirs.
    if (QFileInfo::exists(path) && isRefusal(prepareProgramFolder(QFileInfo(path).absolutePath()))) {
        setError(error, QStringLiteral("The folder of key file %1 is not private.").arg(path));
        return std::nullopt;
    }
    const QByteArray native = QFile::encodeName(path);
    // O_NOFOLLOW makes open() fail when the last part of the path is a symbolic link, even one put
    // there after the check in key().
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        setError(error, QStringLiteral("Cannot open key file %1: %2").arg(path, errnoText()));
        return std::nullopt;
    }
    struct stat st {};
    // Works on the descriptor, so the file checked is the one read below. Mode 0644 & 077 leaves
    // 044 and is set to 0600; 0600 leaves 0 and stays.
    if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0)
        ::fchmod(fd, S_IRUSR | S_IWUSR);
    // One byte more than a key is asked for, so that an overlong file shows: 40 bytes on disk give
    // 33, refused like a short file or a failed read (-1).
    QByteArray key(kKeySize + 1, '\0');
    const ssize_t got = ::read(fd, key.data(), key.size());
    ::close(fd);
    if (got != kKeySize) {
        setError(error, QStringLiteral("Key file %1 is damaged.").arg(path));
        return std::nullopt;
    }
    key.truncate(kKeySize);
    return key;
}

// Creates the key file with a fresh random key, mode 0600, never replacing one.
std::optional<QByteArray> createKeyFile(const CryptoFunctions& crypto, const QString& path, QString* error)
{
    if (!ensurePrivateFolder(QFileInfo(path).absolutePath())) {
        setError(error, QStringLiteral("Cannot create the folder of key file %1.").arg(path));
        return std::nullopt;
    }
    QByteArray key(kKeySize, '\0');
    if (crypto.randomBytes(reinterpret_cast<unsigned char*>(key.data()), kKeySize) != 1) {
        setError(error, QStringLiteral("No random source for the secret key."));
        return std::nullopt;
    }
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL lets only one creator win, and the mode is given at creation, so the new file never
    // has wider permissions for a moment.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        if (errno == EEXIST) // another process was quicker: use its key
            return readKeyFile(path, error);
        setError(error, QStringLiteral("Cannot create key file %1: %2").arg(path, errnoText()));
        return std::nullopt;
    }
    // fsync() comes before the key is used: a value encrypted with a key that a crash then lost
    // could not be decrypted again.
    const bool written = ::write(fd, key.constData(), kKeySize) == kKeySize && ::fsync(fd) == 0;
    ::close(fd);
    // A partial file must go: key() reads whenever the file exists, so later calls would find it
    // damaged and make no new key.
    if (!written) {
        ::unlink(native.constData());
        setError(error, QStringLiteral("Cannot write key file %1.").arg(path));
        return std::nullopt;
    }
    return key;
}

// Frees the context on every return path, through a stored pointer because libcrypto is not
// linked. ctx is null when allocation failed, so users test it first; EVP_CIPHER_CTX_free accepts
// null.
struct CipherContext {
    explicit CipherContext(const CryptoFunctions& crypto) : free(crypto.cipherContextFree), ctx(crypto.cipherContextNew()) {}
    ~CipherContext() { free(ctx); }
    decltype(&EVP_CIPHER_CTX_free) free;
    EVP_CIPHER_CTX* ctx;
};

const unsigned char* bytes(const QByteArray& a) { return reinterpret_cast<const unsigned char*>(a.constData()); }
unsigned char* bytes(QByteArray& a) { return reinterpret_cast<unsigned char*>(a.data()); }

} // namespace

KeyFileDataProtection::KeyFileDataProtection(QString keyFilePath) : m_keyFilePath(std::move(keyFilePath)) {}

std::optional<QByteArray> KeyFileDataProtection::key(bool create, QString* error)
{
    if (!m_key.isEmpty())
        return m_key;
    // A key reached through a link could be anybody's, and a new one would be written
    // wherever the link leads.
    if (isRefusedLink(m_keyFilePath)) {
        setError(error, QStringLiteral("Key file %1 is a symbolic link.").arg(m_keyFilePath));
        return std::nullopt;
    }
    std::optional<QByteArray> key;
    if (QFileInfo::exists(m_keyFilePath) || !create) {
        key = readKeyFile(m_keyFilePath, error);
    } else {
        const CryptoFunctions* crypto = loadCrypto(error);
        if (!crypto)
            return std::nullopt;
        key = createKeyFile(*crypto, m_keyFilePath, error);
    }
    // Failures are not cached, so the next call tries the file again.
    if (key)
        m_key = *key;
    return key;
}

std::optional<QByteArray> KeyFileDataProtection::protect(const QByteArray& clear, QString* error)
{
    const CryptoFunctions* crypto = loadCrypto(error);
    if (!crypto)
        return std::nullopt;
    const auto k = key(true, error);
    if (!k)
        return std::nullopt;
    // GCM cipher text is as long as the clear text, so one buffer holds all parts: 5 clear bytes
    // give 4 + 12 + 5 + 16 = 37, with the nonce at offset 4, the cipher text at 16 and the tag at
    // 21.
    QByteArray out(kMagicSize + kNonceSize + clear.size() + kTagSize, '\0');
    std::memcpy(out.data(), kMagic, kMagicSize);
    unsigned char* nonce = bytes(out) + kMagicSize;
    unsigned char* cipher = nonce + kNonceSize;
    // Each call needs a fresh nonce: GCM loses its protection when one repeats under the same key.
    if (crypto->randomBytes(nonce, kNonceSize) != 1) {
        setError(error, QStringLiteral("No random source for the nonce."));
        return std::nullopt;
    }
    CipherContext c(*crypto);
    // The chain below stops at its first failure. The update without an output buffer feeds the
    // associated data; the next one overwrites len with the cipher text's length. The tag can be
    // fetched only after the final step.
    int len = 0;
    int finalLen = 0;
    // The magic is authenticated as associated data so the format tag cannot be swapped.
    const bool ok = c.ctx && crypto->encryptInit(c.ctx, crypto->aes256Gcm(), nullptr, bytes(*k), nonce) == 1
        && crypto->encryptUpdate(c.ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(kMagic), kMagicSize) == 1
        && crypto->encryptUpdate(c.ctx, cipher, &len, bytes(clear), int(clear.size())) == 1
        && crypto->encryptFinal(c.ctx, cipher + len, &finalLen) == 1
        && crypto->cipherContextControl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, cipher + clear.size()) == 1;
    if (!ok) {
        setError(error, QStringLiteral("Encryption failed."));
        return std::nullopt;
    }
    return out;
}

std::optional<QByteArray> KeyFileDataProtection::unprotect(const QByteArray& stored, QString* error)
{
    // The smallest stored form is 4 + 12 + 16 = 32 bytes, an encrypted empty value; checking this
    // first keeps cipherSize from going negative.
    if (stored.size() < kMagicSize + kNonceSize + kTagSize || std::memcmp(stored.constData(), kMagic, kMagicSize) != 0) {
        setError(error, QStringLiteral("Not a protected value."));
        return std::nullopt;
    }
    const CryptoFunctions* crypto = loadCrypto(error);
    if (!crypto)
        return std::nullopt;
    // No key is created here, because a new one could not open a value that already exists.
    const auto k = key(false, error);
    if (!k)
        return std::nullopt;
    const unsigned char* nonce = bytes(stored) + kMagicSize;
    const unsigned char* cipher = nonce + kNonceSize;
    const int cipherSize = int(stored.size()) - kMagicSize - kNonceSize - kTagSize;
    QByteArray tag = stored.right(kTagSize);
    QByteArray clear(cipherSize, '\0');
    CipherContext c(*crypto);
    int len = 0;
    // decryptUpdate() writes clear bytes before anything is verified. decryptFinal() compares the
    // tag, which must be set before it, so clear is returned only when the whole chain succeeded.
    const bool ok = c.ctx && crypto->decryptInit(c.ctx, crypto->aes256Gcm(), nullptr, bytes(*k), nonce) == 1
        && crypto->decryptUpdate(c.ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(kMagic), kMagicSize) == 1
        && crypto->decryptUpdate(c.ctx, bytes(clear), &len, cipher, cipherSize) == 1
        && crypto->cipherContextControl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, bytes(tag)) == 1
        && crypto->decryptFinal(c.ctx, bytes(clear) + len, &len) == 1;
    if (!ok) {
        setError(error, QStringLiteral("The value was protected with another key or was altered."));
        return std::nullopt;
    }
    return clear;
}

QString defaultSecretKeyFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Tolvane/kestrova-secrets.key");
}

namespace {
QMutex g_protectionMutex;
std::shared_ptr<DataProtection> g_protection;
} // namespace

DataProtection& currentDataProtection()
{
    // Checking and creating under one lock gives simultaneous first callers the same object, and
    // so one key cache.
    QMutexLocker lock(&g_protectionMutex);
    if (!g_protection)
        g_protection = std::make_shared<KeyFileDataProtection>(defaultSecretKeyFilePath());
    return *g_protection;
}

void installDataProtection(std::shared_ptr<DataProtection> protection)
{
    // Installing null brings the default back: the next currentDataProtection() creates a new
    // KeyFileDataProtection, which reads its key anew.
    QMutexLocker lock(&g_protectionMutex);
    g_protection = std::move(protection);
}

} // namespace platform
