#pragma once

#include "app/settings/alertconfig.h"

#include <array>

namespace testsupport {

// Every row of the alert matrix, to switch one channel off for all alert kinds.
inline std::array<AlertMatrixEntry*, 8> alertMatrixRows(AlertMatrix& m)
{
    return {&m.temperature, &m.predictFailure, &m.healthScore, &m.healthDrop,
            &m.badSectors,  &m.driveConnected, &m.driveDisconnected, &m.windowsDiskEvent};
}

} // namespace testsupport
