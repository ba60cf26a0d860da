#include "platform/system/autostartfolder.h"

#include "platform/security/privatefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

namespace platform {

const char kProgramAutostartEntry[] = "kestrova";

namespace {

const char kCommandKey[] = "X-Kestrova-Command=";
const char kIconName[] = "kestrova";

// Desktop-entry Exec values quote every argument that needs it and escape the
// characters the desktop-entry format reserves inside quotes.
QString quoteExecArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`=%");
    bool needsQuotes = argument.isEmpty();
    for (const QChar c : argument)
        needsQuotes = needsQuotes || reserved.contains(c);
    QString escaped = argument;
    escaped.replace(QLatin1Char('%'), QStringLiteral("%%"));
    if (!needsQuotes)
        return escaped;
    QString quoted;
    for (const QChar c : escaped) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString escapeValue(QString text)
{
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return text;
}

QString unescapeValue(const QString& text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text.at(++i);
            out += next == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : next;
        } else {
            out += text.at(i);
        }
    }
    return out;
}

// Entry names come from our own constants, but keep them to one plain file name.
bool isPlainName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : name) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.')))
            return false;
    }
    return true;
}

} // namespace

AutostartFolder::AutostartFolder(QString folder, QString iconFolder, QString iconSource)
    : m_folder(std::move(folder))
    , m_iconFolder(std::move(iconFolder))
    , m_iconSource(std::move(iconSource))
{
    if (m_folder.isEmpty()) {
        m_folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
        if (m_iconFolder.isEmpty())
            m_iconFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/icons");
    }
}

QString AutostartFolder::entryPath(const QString& name) const
{
    return m_folder + QLatin1Char('/') + name + QStringLiteral(".desktop");
}

QString AutostartFolder::iconPath() const
{
    if (m_iconFolder.isEmpty())
        return QString();
    return m_iconFolder + QStringLiteral("/hicolor/256x256/apps/") + QLatin1String(kIconName) + QStringLiteral(".png");
}

// The entry names its icon; a desktop that finds no such icon shows a generic one,
// so a failure here costs the picture only.
void AutostartFolder::installIcon() const
{
    const QString path = iconPath();
    QFile source(m_iconSource);
    if (path.isEmpty() || !source.open(QIODevice::ReadOnly))
        return;
    const QByteArray picture = source.readAll();
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == picture)
        return;
    // Shared icon folders that exist stay as they are; missing ones are made private.
    if (!createPrivateFolders(QFileInfo(path).absolutePath()))
        return;
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && restrictToOwner(file) && file.write(picture) == picture.size())
        file.commit();
}

std::optional<QString> AutostartFolder::command(const QString& name) const
{
    // A link at the entry's name is not the program's entry: never read through.
    if (!isPlainName(name) || isRefusedLink(entryPath(name)))
        return std::nullopt;
    QFile file(entryPath(name));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QTextStream in(&file);
    QString exec;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1String(kCommandKey)))
            return unescapeValue(line.mid(int(qstrlen(kCommandKey))));
        if (line.startsWith(QLatin1String("Exec=")))
            exec = line.mid(5);
    }
    // An entry written by hand or by another tool: its command line as it stands.
    return exec;
}

QString AutostartFolder::entryText(const QString& command)
{
    QStringList arguments;
    for (const QString& part : splitWindowsCommandLine(command))
        arguments << quoteExecArgument(part);
    // Exec is also a string value, whose own escaping of backslashes comes on top.
    const QString exec = arguments.join(QLatin1Char(' ')).replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // What desktops show in their list of programs started at login, in English and Chinese.
    return QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.4\nName=Kestrova\n"
                          "GenericName=Disk health monitor\nGenericName[zh_CN]=磁盘健康监控\n"
                          "Comment=Starts the Kestrova disk health monitor at login\n"
                          "Comment[zh_CN]=登录时启动 Kestrova 磁盘健康监控\nIcon=%1\nExec=%2\nTerminal=false\n"
                          "Categories=System;Monitor;\nX-GNOME-Autostart-enabled=true\n")
               .arg(QLatin1String(kIconName), exec)
        + QLatin1String(kCommandKey) + escapeValue(command) + QLatin1Char('\n');
}

bool AutostartFolder::write(const QString& name, const QString& command, QString* error)
{
    // Private whatever the umask: whoever can rewrite Exec= runs code at this user's next logon.
    if (!isPlainName(name) || !ensurePrivateFolder(m_folder)) {
        if (error)
            *error = QStringLiteral("Cannot create autostart folder %1").arg(m_folder);
        return false;
    }
    // The file is replaced whole, but a link at its name would be written through.
    if (isRefusedLink(entryPath(name))) {
        if (error)
            *error = QStringLiteral("%1 is a symbolic link").arg(entryPath(name));
        return false;
    }
    QSaveFile file(entryPath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || !restrictToOwner(file)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    installIcon();
    QTextStream out(&file);
    out << entryText(command);
    out.flush();
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool AutostartFolder::remove(const QString& name, bool* existed, QString* error)
{
    const QString path = entryPath(name);
    const bool present = isPlainName(name) && QFile::exists(path);
    if (existed)
        *existed = present;
    if (!present)
        return false;
    QFile file(path);
    if (!file.remove()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QStringList splitWindowsCommandLine(const QString& commandLine)
{
    QStringList parts;
    QString current;
    bool inQuotes = false;
    bool hasToken = false;
    for (int i = 0; i < commandLine.size(); ++i) {
        const QChar c = commandLine.at(i);
        if (c == QLatin1Char('\\') && i + 1 < commandLine.size() && commandLine.at(i + 1) == QLatin1Char('"')) {
            current += QLatin1Char('"');
            hasToken = true;
            ++i;
        } else if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
            hasToken = true;
        } else if (!inQuotes && c.isSpace()) {
            if (hasToken)
                parts << current;
            current.clear();
            hasToken = false;
        } else {
            current += c;
            hasToken = true;
        }
    }
    if (hasToken)
        parts << current;
    return parts;
}

} // namespace platform
