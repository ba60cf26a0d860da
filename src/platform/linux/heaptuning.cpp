#include "platform/system/heaptuning.h"

#include <malloc.h>

namespace platform {

void keepFreedHeapForReuse()
{
    // Blocks below 4 MiB come from the heap; up to 8 MiB free at its top stays mapped.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
}

} // namespace platform
