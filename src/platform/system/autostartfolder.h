#pragma once

#include <QString>
#include <optional>

namespace platform {

// The program's one start-at-login entry: "kestrova.desktop" in the autostart folder.
extern const char kProgramAutostartEntry[]; // "kestrova"

// Start-at-login entries kept as freedesktop autostart files ("<folder>/<name>.desktop").
// The program writes one (kProgramAutostartEntry), named, described and with its icon
// as desktops show it; each entry keeps the exact command text it was given. Writing
// an entry also puts the program's icon into the icon theme folder, as "kestrova".
class AutostartFolder {
public:
    // An empty folder means the user's autostart folder ($XDG_CONFIG_HOME/autostart) and
    // the user's icon folder ($XDG_DATA_HOME/icons). A folder of its own takes the icon
    // folder given (none when empty). iconSource is the picture copied there.
    explicit AutostartFolder(QString folder = QString(), QString iconFolder = QString(),
                             QString iconSource = QStringLiteral(":/assets/app-icon.png"));

    QString folder() const { return m_folder; }
    QString entryPath(const QString& name) const;
    // "<icon folder>/hicolor/256x256/apps/kestrova.png"; empty without an icon folder.
    QString iconPath() const;

    // The file an entry with this command holds.
    static QString entryText(const QString& command);

    // The stored command of the entry, nullopt when there is none. A symbolic link at an
    // entry's name is refused: it is neither read nor written through (see isRefusedLink).
    std::optional<QString> command(const QString& name) const;
    bool write(const QString& name, const QString& command, QString* error = nullptr);
    // true when an entry existed and is gone now; *existed tells whether there was one.
    bool remove(const QString& name, bool* existed = nullptr, QString* error = nullptr);

private:
    void installIcon() const;

    QString m_folder;
    QString m_iconFolder;
    QString m_iconSource;
};

// Splits a Windows-style command line ("\"C:\\a b\\x.exe\" --flag") into program
// and arguments the way the Windows C runtime does for the simple cases we write:
// double quotes group, a backslash before a quote escapes it.
QStringList splitWindowsCommandLine(const QString& commandLine);

} // namespace platform
