#pragma once

#include "platform/security/dataprotection.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

// A settings store and a secret key of their own in a temporary folder: while it
// lives, the program's default QSettings and the secret protection use them and
// never the user's configuration or key. One per test (create it in init()).
class TempStore {
public:
    TempStore()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Tolvane"));
        QCoreApplication::setApplicationName(QStringLiteral("Tolvane"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        useKeyFile(QStringLiteral("key-a"));
    }
    ~TempStore() { platform::installDataProtection(nullptr); }

    // Switches to another per-user key (as another account or machine would have).
    void useKeyFile(const QString& name)
    {
        keyFile = dir.filePath(name);
        platform::installDataProtection(std::make_shared<platform::KeyFileDataProtection>(keyFile));
    }
    QString settingsFile() const { return dir.filePath(QStringLiteral("Tolvane/Tolvane.conf")); }

    QTemporaryDir dir;
    QString keyFile;
};

} // namespace testsupport
