#include "platform/system/heaptuning.h"

#include <malloc.h>

namespace platform {

void keepFreedHeapForReuse()
{
    // Blocks below 1 MiB (request buffers, answers, the rows of a history read)
    // come from the heap; up to 4 MiB free at its top stays mapped. Larger blocks
    // (window buffers, images) are mapped and returned on their own as before.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
}

void releaseFreedHeap()
{
    malloc_trim(0);
}

} // namespace platform
