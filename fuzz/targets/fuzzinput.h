#pragma once

#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The fuzzer's bytes as a QByteArray (a copy: parsers may keep it).
inline QByteArray fuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Inputs read several ways: byte 0 picks the way (its value modulo ways), the rest
// is what is read. An empty input picks none (way -1).
struct FuzzPick {
    int way = -1;
    QByteArray rest;
};
inline FuzzPick fuzzPick(const uint8_t* data, size_t size, int ways)
{
    if (size == 0)
        return {};
    return {int(data[0] % ways), fuzzBytes(data + 1, size - 1)};
}

// Stops the run when a property of a parser does not hold, like a crash would.
#define FUZZ_CHECK(condition)                                             \
    do {                                                                  \
        if (!(condition)) {                                               \
            std::fprintf(stderr, "property violated: %s\n", #condition); \
            std::abort();                                                 \
        }                                                                 \
    } while (0)
