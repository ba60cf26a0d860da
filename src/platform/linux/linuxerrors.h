#pragma once

#include <QtGlobal>

namespace platform {

// The device channel's error number (errorcodes.h) for an errno value of a
// device command.
quint32 errorFromErrno(int value);

// The same for the transfers of the disk jobs, where the medium's own
// failures, a misaligned request and a full volume must stay apart.
quint32 transferErrorFromErrno(int value);

} // namespace platform
