#pragma once

namespace platform {

// For a process that keeps running and serves requests (the program, with its
// status server and history reads): the C library's allocator otherwise gives the
// top of its heap back to the system whenever a little more than 128 KiB is free
// and maps each larger block afresh, so a steady stream of requests or reads
// shrinks and regrows the heap over and over (a page fault per page each time).
// Keeps a few MiB of freed memory instead. Call once, early in main.
void keepFreedHeapForReuse();

} // namespace platform
