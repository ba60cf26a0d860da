#pragma once

#include <QString>

namespace platform {

// Full path of the running executable, read before any Qt application exists.
QString executablePath();
// The login name of the effective user (password database), empty when unknown.
QString loginName();

} // namespace platform
