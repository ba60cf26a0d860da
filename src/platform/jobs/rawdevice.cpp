/*
 * Manages the page-aligned memory for unbuffered transfers and supplies the fallback behaviour of
 * devices. A device that implements only reading still gets a working batch read, while its writes
 * and allocations report NotSupported.
 */
#include "platform/jobs/rawdevice.h"

#include "platform/errorcodes.h"

#include <cstdlib>
#include <cstring>

namespace platform {

AlignedBuffer::AlignedBuffer(qsizetype size)
{
    if (size <= 0)
        return;
    // aligned_alloc is given a multiple of the alignment: 5000 bytes become 8192, though size()
    // still reports 5000.
    const size_t rounded = (size_t(size) + RawBufferAlignment - 1) / RawBufferAlignment * RawBufferAlignment;
    m_data = static_cast<char*>(std::aligned_alloc(RawBufferAlignment, rounded));
    if (m_data) {
        m_size = size;
        std::memset(m_data, 0, rounded);
    }
}

AlignedBuffer::AlignedBuffer(AlignedBuffer&& other) noexcept
    : m_data(other.m_data)
    , m_size(other.m_size)
{
    // Emptying the source leaves a single owner, so its destructor frees nothing.
    other.m_data = nullptr;
    other.m_size = 0;
}

AlignedBuffer& AlignedBuffer::operator=(AlignedBuffer&& other) noexcept
{
    if (this != &other) {
        std::free(m_data);
        m_data = other.m_data;
        m_size = other.m_size;
        other.m_data = nullptr;
        other.m_size = 0;
    }
    return *this;
}

AlignedBuffer::~AlignedBuffer() { std::free(m_data); }

void AlignedBuffer::fill(char value)
{
    if (m_data)
        std::memset(m_data, value, size_t(m_size));
}

bool RawDevice::write(quint64, const char*, quint32, quint32*, quint32* error) { return error::fail(error, error::NotSupported); }

bool RawDevice::allocate(quint64, quint32* error) { return error::fail(error, error::NotSupported); }

// Devices without a queue of their own run the batch one transfer after another.
bool RawDevice::transferBatch(QList<RawTransfer>& batch, bool isWrite, quint32*)
{
    for (RawTransfer& t : batch) {
        t.transferred = 0;
        t.error = 0;
        const bool ok = isWrite ? write(t.offset, t.buffer, t.length, &t.transferred, &t.error)
                                : read(t.offset, t.buffer, t.length, &t.transferred, &t.error);
        // Error 0 marks a completed transfer, so a failure that gave no reason needs a code of its
        // own.
        if (!ok && t.error == 0)
            t.error = error::IoDevice;
    }
    // Individual failures do not change this result; callers have to check each transfer's error.
    return true;
}

} // namespace platform
