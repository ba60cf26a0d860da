#pragma once

#include <QList>
#include <QString>

namespace platform {

// The sounds of alerts. Both calls return at once (the sound plays on its own) and
// say false when nothing could be played, so the caller can fall back to a bell.
class AlertSound {
public:
    virtual ~AlertSound() = default;
    // The desktop's error sound for critical alerts, its warning sound otherwise.
    virtual bool playSystemSound(bool critical) = 0;
    // A sound file chosen by the user.
    virtual bool playFile(const QString& path) = 0;
};

// Starts the desktop's sound player (pw-play, paplay or aplay, the first found) as a
// detached process with the file as its only argument; the system sounds are the
// freedesktop theme's "dialog-error" and "dialog-warning".
class LinuxAlertSound : public AlertSound {
public:
    bool playSystemSound(bool critical) override;
    bool playFile(const QString& path) override;
};

// Remembers what it was asked to play: the simulated platform and tests.
class RecordingAlertSound : public AlertSound {
public:
    bool playSystemSound(bool critical) override
    {
        systemSounds << critical;
        return true;
    }
    bool playFile(const QString& path) override
    {
        files << path;
        return true;
    }

    QList<bool> systemSounds; // true: the critical sound
    QStringList files;
};

} // namespace platform
