/*
 * Plays alert sounds by starting the first command-line player that is installed and can be
 * launched. Both entry points go through the same search and differ in the file and in whether
 * aplay may be used.
 */
#include "platform/system/alertsound.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

namespace {

// pw-play and paplay also take the Ogg files of the sound theme; aplay only WAV.
bool startPlayer(const QString& file, bool isWav)
{
    static const char* const players[] = {"pw-play", "paplay", "aplay"};
    for (const char* player : players) {
        if (!isWav && qstrcmp(player, "aplay") == 0)
            continue;
        const QString program = QStandardPaths::findExecutable(QLatin1String(player));
        // The player runs detached, so true means that it started, not that the sound was heard. A
        // failed start moves on to the next player.
        if (!program.isEmpty() && QProcess::startDetached(program, {file}))
            return true;
    }
    return false;
}

} // namespace

bool LinuxAlertSound::playSystemSound(bool critical)
{
    const QString file = critical ? QStringLiteral("/usr/share/sounds/freedesktop/stereo/dialog-error.oga")
                                  : QStringLiteral("/usr/share/sounds/freedesktop/stereo/dialog-warning.oga");
    // The theme sounds are Ogg files, hence false, which rules out aplay.
    return QFileInfo::exists(file) && startPlayer(file, false);
}

bool LinuxAlertSound::playFile(const QString& path)
{
    return startPlayer(path, true);
}

} // namespace platform
