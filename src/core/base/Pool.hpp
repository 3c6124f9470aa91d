#pragma once
// Size-class free lists for the small objects a long run makes and destroys all the time
// (behaviours, colliders, routine frames of coins and effects). Freed blocks are kept for reuse,
// so steady running allocates nothing from the heap. Single-threaded, like the main loop.

#include <cstddef>

// Under the address sanitizer a released block is poisoned until it is handed out again, so a
// pointer kept past its object's end is reported where it is read.
#if defined(__SANITIZE_ADDRESS__)
#define CORE_POOL_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORE_POOL_POISONS 1
#endif
#endif
#ifndef CORE_POOL_POISONS
#define CORE_POOL_POISONS 0
#endif

namespace core {

class Pool {
public:
    static void* allocate(std::size_t size);
    static void release(void* block, std::size_t size) noexcept;
    // Heap allocations made so far (for benchmarks and the no-allocation tests).
    static std::size_t heapAllocations();
};

// Base class giving a type pooled operator new/delete.
struct Pooled {
    static void* operator new(std::size_t size) { return Pool::allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { Pool::release(block, size); }
};

} // namespace core
