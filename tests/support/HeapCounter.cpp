#include "support/HeapCounter.hpp"

#include <cstdlib>
#include <new>

namespace {
std::size_t g_allocations = 0;

void* counted(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* countedOrNull(std::size_t size) noexcept {
    ++g_allocations;
    return std::malloc(size ? size : 1);
}
} // namespace

namespace testsupport {
std::size_t heapAllocations() { return g_allocations; }
} // namespace testsupport

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
// The nothrow forms too (std::stable_sort's buffer): their blocks come back through the plain
// operator delete, which frees with free().
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return countedOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return countedOrNull(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
