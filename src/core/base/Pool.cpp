#include "core/base/Pool.hpp"

#include <cstdint>
#include <cstdlib>
#include <new>

#include "core/base/Assert.hpp"

#if CORE_POOL_POISONS
#include <sanitizer/asan_interface.h>
#define POOL_POISON(block, bytes) ASAN_POISON_MEMORY_REGION(block, bytes)
#define POOL_UNPOISON(block, bytes) ASAN_UNPOISON_MEMORY_REGION(block, bytes)
// The free lists link released blocks through the blocks themselves, which are poisoned: the leak
// checker is told that pointers in poisoned memory still hold what they point to, or it would
// report every free block but the first of each size as lost.
extern "C" const char* __lsan_default_options() { return "use_poisoned=1"; }
#else
#define POOL_POISON(block, bytes) static_cast<void>(0)
#define POOL_UNPOISON(block, bytes) static_cast<void>(0)
#endif

namespace core {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 64; // pooled up to 1 KiB; larger blocks go straight to the heap

struct FreeBlock {
    FreeBlock* next;
    // Set while the block is on a free list, so that releasing it again is caught where the
    // invariant checks are on; a live block may hold the same bytes by chance, which the free
    // list's own walk then tells apart.
    std::uintptr_t released;
};

constexpr std::uintptr_t kReleasedMark = 0x72656c73; // "rels"

struct PoolState {
    FreeBlock* heads[kClasses] = {};
    std::size_t heapAllocations = 0;
};

PoolState& state() {
    static PoolState s;
    return s;
}

std::size_t classOf(std::size_t size) { return (size + kGranule - 1) / kGranule; }

// Whether `block` already lies on the free list of its class: checked only where the invariant
// checks are on. Under the address sanitizer a free block is poisoned, which says so at once.
[[maybe_unused]] bool onFreeList(const FreeBlock* block, std::size_t sizeClass) {
#if CORE_POOL_POISONS
    (void)sizeClass;
    return __asan_address_is_poisoned(block) != 0;
#else
    if (block->released != kReleasedMark) return false;
    for (const FreeBlock* b = state().heads[sizeClass]; b; b = b->next)
        if (b == block) return true;
    return false;
#endif
}

// The bytes a block of a pooled class spans (room for the free-list link at the least).
std::size_t blockBytes(std::size_t sizeClass) {
    const std::size_t bytes = sizeClass * kGranule;
    return bytes < sizeof(FreeBlock) ? sizeof(FreeBlock) : bytes;
}

} // namespace

void* Pool::allocate(std::size_t size) {
    PoolState& s = state();
    const std::size_t c = classOf(size);
    if (c < kClasses && s.heads[c]) {
        FreeBlock* b = s.heads[c];
        POOL_UNPOISON(b, blockBytes(c)); // handed out again
        s.heads[c] = b->next;
        b->released = 0;
        return b;
    }
    ++s.heapAllocations;
    void* p = std::malloc(c < kClasses ? blockBytes(c) : size);
    if (!p) throw std::bad_alloc();
    return p;
}

void Pool::release(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = classOf(size);
    if (c >= kClasses) {
        std::free(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    CORE_ASSERT(!onFreeList(b, c), "a pool block is released once for each time it is handed out");
    b->next = state().heads[c];
    b->released = kReleasedMark;
    state().heads[c] = b;
    // Reported where a kept pointer reads it, not later when the block's next owner finds its
    // fields changed.
    POOL_POISON(b, blockBytes(c));
}

std::size_t Pool::heapAllocations() { return state().heapAllocations; }

} // namespace core
