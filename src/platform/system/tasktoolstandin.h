#pragma once

#include "platform/system/autostartfolder.h"
#include "platform/system/processrunner.h"

#include <QStringList>
#include <memory>

namespace platform {

// Linux has neither "schtasks" nor "sc". This runner answers both the way the
// Windows tools do (texts, exit codes, "Task To Run:" listing, error 1060), backed
// by autostart entries for the logon tasks and by systemd unit files for services;
// a task's definition ("/XML") is its autostart entry file. Every other program
// is started for real.
class TaskToolStandIn : public ProcessRunner {
public:
    // unitFolders: where "sc query NAME" looks for "NAME.service"; empty = the
    // user's and the system's systemd unit folders.
    explicit TaskToolStandIn(std::shared_ptr<AutostartFolder> tasks, QStringList unitFolders = {});

    ProcessResult run(const QString& program, const QStringList& arguments, int timeoutMs) override;

    // The autostart entry that stands for a logon task of this name.
    static QString taskEntryName(const QString& taskName);

private:
    ProcessResult schtasks(const QStringList& arguments);
    ProcessResult sc(const QStringList& arguments);

    std::shared_ptr<AutostartFolder> m_tasks;
    QStringList m_unitFolders;
    SystemProcessRunner m_system;
};

} // namespace platform
