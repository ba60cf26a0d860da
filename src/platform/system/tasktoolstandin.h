#pragma once

#include "platform/system/autostartfolder.h"
#include "platform/system/processrunner.h"

#include <QStringList>
#include <memory>

namespace platform {

// Linux has neither "schtasks" nor "sc". This runner answers both with the exit
// codes and listings the callers read ("Task To Run:", error 1060) and with Linux
// texts for what users see. Every logon task stands for the program's one autostart
// entry (kProgramAutostartEntry), which is also its "Start at login"; a service is
// a systemd unit file; a task's definition ("/XML") is the entry file. Every other
// program is started for real.
class TaskToolStandIn : public ProcessRunner {
public:
    // unitFolders: where "sc query NAME" looks for "NAME.service"; empty = the
    // user's and the system's systemd unit folders.
    explicit TaskToolStandIn(std::shared_ptr<AutostartFolder> tasks, QStringList unitFolders = {});

    ProcessResult run(const QString& program, const QStringList& arguments, int timeoutMs) override;

private:
    ProcessResult schtasks(const QStringList& arguments);
    ProcessResult sc(const QStringList& arguments);

    std::shared_ptr<AutostartFolder> m_tasks;
    QStringList m_unitFolders;
    SystemProcessRunner m_system;
};

} // namespace platform
