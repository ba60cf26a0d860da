#pragma once

#include <QString>

// Value texts of the live performance tab.

// "%1 %2" in B, KB, MB, GB or TB (steps of 1024): two decimals below 10, else one.
QString formatByteTotal(quint64 bytes);
// "0 KB/s" for 0 or less; "%1 MB/s" (two decimals) from 1048576 B/s; else "%1 KB/s" (one decimal).
QString formatTransferRate(double bytesPerSecond);
