#pragma once
// Counts every heap allocation of the process, whoever asks for it: operator new, and malloc,
// calloc, realloc, aligned_alloc, memalign and posix_memalign from our code and from the
// libraries we link (SQLite, SDL, the C library itself). The test and benchmark binaries link it,
// so tests can prove that steady running allocates nothing. Under the address or thread sanitizer,
// whose allocator serves every block, the sanitizer's allocation hook counts instead (the thread
// sanitizer's misses aligned blocks; the thread checks count nothing).

#include <cstddef>

namespace testsupport {

// Allocations made so far by every thread of the process.
std::size_t heapAllocations();
// Those made by the calling thread: what one call costs while other threads (the saved store's
// copy, the HTTP client) go about their own work.
std::size_t heapAllocationsOnThisThread();

} // namespace testsupport
