#pragma once

#include "platform/security/dataprotection.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

// A settings store and a secret key of its own in a temporary folder: the default
// QSettings of the program writes there, never into the user's configuration.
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
