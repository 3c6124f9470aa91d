#include "core/base/Pool.hpp"

#include <cstdlib>
#include <new>

namespace core {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 64; // pooled up to 1 KiB; larger blocks go straight to the heap

struct FreeBlock {
    FreeBlock* next;
};

struct PoolState {
    FreeBlock* heads[kClasses] = {};
    std::size_t heapAllocations = 0;
};

PoolState& state() {
    static PoolState s;
    return s;
}

std::size_t classOf(std::size_t size) { return (size + kGranule - 1) / kGranule; }

} // namespace

void* Pool::allocate(std::size_t size) {
    PoolState& s = state();
    const std::size_t c = classOf(size);
    if (c < kClasses && s.heads[c]) {
        FreeBlock* b = s.heads[c];
        s.heads[c] = b->next;
        return b;
    }
    ++s.heapAllocations;
    const std::size_t bytes = c < kClasses ? c * kGranule : size;
    void* p = std::malloc(bytes < sizeof(FreeBlock) ? sizeof(FreeBlock) : bytes);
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
    b->next = state().heads[c];
    state().heads[c] = b;
}

std::size_t Pool::heapAllocations() { return state().heapAllocations; }

} // namespace core
