#pragma once

#include <QByteArray>
#include <QtEndian>
#include <cstring>

// Little-endian access to device buffers. Reads outside the buffer yield 0 so a
// truncated reply can never be read past its end.
namespace bytes {

template <typename T>
inline T readLe(const QByteArray& buffer, qsizetype offset)
{
    if (offset < 0 || offset + qsizetype(sizeof(T)) > buffer.size())
        return T(0);
    return qFromLittleEndian<T>(buffer.constData() + offset);
}

inline quint8 u8(const QByteArray& b, qsizetype offset) { return readLe<quint8>(b, offset); }
inline quint16 u16(const QByteArray& b, qsizetype offset) { return readLe<quint16>(b, offset); }
inline quint32 u32(const QByteArray& b, qsizetype offset) { return readLe<quint32>(b, offset); }
inline quint64 u64(const QByteArray& b, qsizetype offset) { return readLe<quint64>(b, offset); }

// Writes grow the buffer (zero-filled) when needed.
template <typename T>
inline void writeLe(QByteArray& buffer, qsizetype offset, T value)
{
    if (buffer.size() < offset + qsizetype(sizeof(T)))
        buffer.append(QByteArray(offset + qsizetype(sizeof(T)) - buffer.size(), '\0'));
    qToLittleEndian<T>(value, buffer.data() + offset);
}

inline void put8(QByteArray& b, qsizetype offset, quint8 v) { writeLe<quint8>(b, offset, v); }
inline void put16(QByteArray& b, qsizetype offset, quint16 v) { writeLe<quint16>(b, offset, v); }
inline void put32(QByteArray& b, qsizetype offset, quint32 v) { writeLe<quint32>(b, offset, v); }
inline void put64(QByteArray& b, qsizetype offset, quint64 v) { writeLe<quint64>(b, offset, v); }

// An ATA string of IDENTIFY data (serial, model, firmware): two characters per
// little-endian word, the first in the high byte; up to the first NUL, trimmed.
inline QByteArray ataString(const QByteArray& identify, int firstWord, int words)
{
    QByteArray text;
    for (int word = firstWord; word < firstWord + words; ++word)
        text.append(char(u8(identify, word * 2 + 1))).append(char(u8(identify, word * 2)));
    const int nul = text.indexOf('\0');
    return (nul >= 0 ? text.left(nul) : text).trimmed();
}

} // namespace bytes
