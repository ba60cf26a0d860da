#pragma once

namespace platform {

// For a process that keeps running and serves requests (the program, with its
// status server and history reads): the C library's allocator otherwise gives the
// top of its heap back to the system whenever a little more than 128 KiB is free
// and maps each larger block afresh, so a steady stream of requests or reads
// shrinks and regrows the heap over and over (a page fault per page each time).
// Keeps a few MiB of freed memory instead. Call once, early in main.
void keepFreedHeapForReuse();

// Gives the freed memory of every heap back to the system (the pages of free blocks
// inside the heaps too, not only at their tops). What is kept for reuse above, and
// what the blocks freed between long-lived ones leave behind, otherwise stays with
// the process and its resident memory creeps up over weeks of cycles. For work done
// now and then (once a monitoring cycle), not per request.
void releaseFreedHeap();

} // namespace platform
