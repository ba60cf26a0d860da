#pragma once

#include <QString>
#include <optional>

namespace platform {

// Named start-at-logon entries kept as freedesktop autostart files
// ("<folder>/<name>.desktop"). The Run value and the logon tasks all live here on
// Linux; each entry keeps the exact command text it was given.
class AutostartFolder {
public:
    // An empty folder means the user's autostart folder ($XDG_CONFIG_HOME/autostart).
    explicit AutostartFolder(QString folder = QString());

    QString folder() const { return m_folder; }
    QString entryPath(const QString& name) const;

    // The file an entry of this name with this command holds.
    static QString entryText(const QString& name, const QString& command);

    // The stored command of the entry, nullopt when there is none. A symbolic link at an
    // entry's name is refused: it is neither read nor written through (see isRefusedLink).
    std::optional<QString> command(const QString& name) const;
    bool write(const QString& name, const QString& command, QString* error = nullptr);
    // true when an entry existed and is gone now; *existed tells whether there was one.
    bool remove(const QString& name, bool* existed = nullptr, QString* error = nullptr);

private:
    QString m_folder;
};

// Splits a Windows-style command line ("\"C:\\a b\\x.exe\" --flag") into program
// and arguments the way the Windows C runtime does for the simple cases we write:
// double quotes group, a backslash before a quote escapes it.
QStringList splitWindowsCommandLine(const QString& commandLine);

} // namespace platform
