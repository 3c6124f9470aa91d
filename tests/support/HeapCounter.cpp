#include "support/HeapCounter.hpp"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define RAILYARD_HEAP_COUNTER_HOOKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define RAILYARD_HEAP_COUNTER_HOOKED 1
#endif
#endif

namespace {

std::atomic<std::size_t> g_allocations{0};
thread_local std::size_t t_allocations = 0;

void counted() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    ++t_allocations;
}

void* fromMalloc(std::size_t size) {
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

} // namespace

namespace testsupport {
std::size_t heapAllocations() { return g_allocations.load(std::memory_order_relaxed); }
std::size_t heapAllocationsOnThisThread() { return t_allocations; }
} // namespace testsupport

#ifdef RAILYARD_HEAP_COUNTER_HOOKED

// The sanitizer's allocator serves malloc and its relatives; it calls this for every block it
// hands out (operator new below comes through malloc as well).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));

namespace {
void onMalloc(const volatile void*, std::size_t) { counted(); }
void onFree(const volatile void*) {}
[[maybe_unused]] const int g_hooked = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);
} // namespace

#else

// The C library's own allocator under its internal names: every allocation of the process comes
// through the functions below, which count it and hand it on.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);

void* malloc(std::size_t size) noexcept {
    counted();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    counted();
    return __libc_calloc(count, size);
}
// A realloc to size 0 frees the block; any other takes (or may take) a new one.
void* realloc(void* block, std::size_t size) noexcept {
    if (size != 0 || !block) counted();
    return __libc_realloc(block, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    counted();
    return __libc_memalign(alignment, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    counted();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    const bool powerOfTwo = alignment != 0 && (alignment & (alignment - 1)) == 0;
    if (!powerOfTwo || alignment % sizeof(void*) != 0) return EINVAL;
    counted();
    void* block = __libc_memalign(alignment, size);
    if (!block) return ENOMEM;
    *out = block;
    return 0;
}
void free(void* block) noexcept { __libc_free(block); }
}

#endif

// operator new takes its blocks from malloc, which counts them, so each allocation counts once.
void* operator new(std::size_t size) { return fromMalloc(size); }
void* operator new[](std::size_t size) { return fromMalloc(size); }
// The nothrow forms too (std::stable_sort's buffer): their blocks come back through the plain
// operator delete, which frees with free().
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
