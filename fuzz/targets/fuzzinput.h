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

// Stops the run when a property of a parser does not hold, like a crash would.
#define FUZZ_CHECK(condition)                                             \
    do {                                                                  \
        if (!(condition)) {                                               \
            std::fprintf(stderr, "property violated: %s\n", #condition); \
            std::abort();                                                 \
        }                                                                 \
    } while (0)
