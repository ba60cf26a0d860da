#pragma once

#include <QtGlobal>

// SET FEATURES and its automatic acoustic management subcommands.
namespace platform::ata {
constexpr quint8 SetFeatures = 0xEF;
constexpr quint8 SetFeaturesEnableAcoustic = 0x42;  // level in the sector count
constexpr quint8 SetFeaturesDisableAcoustic = 0xC2;
} // namespace platform::ata
