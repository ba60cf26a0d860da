// A configuration backup (byte 0 even) or .ebk project (odd) imported while every
// confirmation is refused. Whatever the file holds, the store afterwards runs no
// program, no archive command, no status server open to the network without a
// password and no other store folder, and holds no secret in clear text.
#include "app/settings/appsettings.h"
#include "app/settings/settingskeytable.h"
#include "app/shell/configbackup.h"
#include "platform/security/dataprotection.h"
#include "targets/fuzzinput.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

struct Sandbox {
    QTemporaryDir dir;
    Sandbox()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Tolvane"));
        QCoreApplication::setApplicationName(QStringLiteral("Tolvane"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("store")));
        platform::installDataProtection(
            std::make_shared<platform::KeyFileDataProtection>(dir.filePath(QStringLiteral("secrets.key"))));
    }
    QString importFile() const { return dir.filePath(QStringLiteral("import.ini")); }
};

void checkStoreIsSafe()
{
    const AppSettings loaded = AppSettings::load();
    FUZZ_CHECK(!loaded.runExternalOnCritical || loaded.externalProgramPath.trimmed().isEmpty());
    FUZZ_CHECK(loaded.archiveCommand.trimmed().isEmpty());
    FUZZ_CHECK(!loaded.webStatusEnabled || loaded.webStatusLocalhostOnly || !loaded.webStatusPassword.isEmpty());
    FUZZ_CHECK(loaded.portableDataFolder.trimmed().isEmpty());
    const QSettings store;
    for (const settingskeys::KeyEntry& entry : settingskeys::keyTable()) {
        if (!settingskeys::isSecretRule(entry.rule))
            continue;
        const QVariant stored = store.value(QLatin1String(entry.key));
        FUZZ_CHECK(!stored.isValid() || stored.typeId() == QMetaType::QByteArray || readSecretValue(stored).isEmpty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Sandbox sandbox;
    const QByteArray input = fuzzBytes(data, size);
    QSettings().clear(); // the defaults: nothing runs, the server stays on loopback
    {
        QFile file(sandbox.importFile());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(input.mid(1));
    }
    const ImportConfirmation refuse = [](const QStringList&) { return false; };
    if (input.isEmpty() || (input.at(0) & 1) == 0)
        restoreConfigurationFromFile(sandbox.importFile(), nullptr, refuse);
    else
        importEbkProject(sandbox.importFile(), nullptr, refuse);
    checkStoreIsSafe();
    return 0;
}
