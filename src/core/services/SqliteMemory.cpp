#include "core/services/SqliteMemory.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <sqlite3.h>

#include "core/base/Pool.hpp" // CORE_POOL_POISONS: whether freed blocks are poisoned

#if CORE_POOL_POISONS
#include <sanitizer/asan_interface.h>
#define SQLITE_MEMORY_POISON(block, bytes) ASAN_POISON_MEMORY_REGION(block, bytes)
#define SQLITE_MEMORY_UNPOISON(block, bytes) ASAN_UNPOISON_MEMORY_REGION(block, bytes)
#else
#define SQLITE_MEMORY_POISON(block, bytes) static_cast<void>(0)
#define SQLITE_MEMORY_UNPOISON(block, bytes) static_cast<void>(0)
#endif

namespace core {
namespace {

// Classes step by a quarter of a power of two (16, 20, 24, 28, 32, 40, ...), so a block wastes at
// most a fifth of itself; SQLite rounds its requests up to them and uses the whole block. Blocks
// over 1 MiB (none in a save file's life) go straight to the heap and back.
constexpr std::size_t kSmallest = 16;
constexpr int kSmallestBits = 4;
constexpr int kLargestBits = 20;
constexpr int kStepsPerDoubling = 4;
constexpr std::size_t kClasses = 1 + (kLargestBits - kSmallestBits) * kStepsPerDoubling;
constexpr std::uint32_t kUnpooled = UINT32_MAX;
// An empty class takes this many blocks from the heap at once (in one piece: pooled blocks never go
// back), so that the store's thread and the copy's, meeting in one class, find a spare block there
// rather than take another from the heap when their statements overlap in a new way.
constexpr std::size_t kBlocksAtOnce = 8;
constexpr std::size_t kLargestBatchedClass = 16 << 10;

// Before every block: its class and size. 16 bytes keep the block as aligned as malloc's.
struct alignas(16) Head {
    std::uint32_t sizeClass;
    std::uint64_t bytes;
};

struct FreeBlock {
    FreeBlock* next;
};

std::mutex g_lock;
FreeBlock* g_free[kClasses] = {};

std::size_t classOf(std::size_t bytes) {
    if (bytes <= kSmallest) return 0;
    const int bits = std::bit_width(bytes - 1); // 2^(bits-1) < bytes <= 2^bits
    const std::size_t base = std::size_t{1} << (bits - 1);
    const std::size_t step = base / kStepsPerDoubling;
    const std::size_t k = (bytes - base + step - 1) / step; // 1 ... 4
    return 1 + static_cast<std::size_t>(bits - 1 - kSmallestBits) * kStepsPerDoubling + (k - 1);
}

std::size_t classBytes(std::size_t sizeClass) {
    if (sizeClass == 0) return kSmallest;
    const std::size_t doubling = (sizeClass - 1) / kStepsPerDoubling;
    const std::size_t k = (sizeClass - 1) % kStepsPerDoubling + 1;
    const std::size_t base = kSmallest << doubling;
    return base + k * (base / kStepsPerDoubling);
}

bool pooled(std::size_t bytes) { return bytes <= (std::size_t{1} << kLargestBits); }

Head* headOf(void* block) { return static_cast<Head*>(block) - 1; }

// A block over the largest class, straight from the heap.
void* fromHeap(std::size_t bytes) {
    auto* head = static_cast<Head*>(std::malloc(sizeof(Head) + bytes));
    if (!head) return nullptr;
    head->sizeClass = kUnpooled;
    head->bytes = bytes;
    return head + 1;
}

// Takes a block of class `c` from its free list (under g_lock), or null when it is empty.
void* takeFree(std::size_t c) {
    FreeBlock* b = g_free[c];
    if (!b) return nullptr;
    SQLITE_MEMORY_UNPOISON(b, classBytes(c)); // handed out again
    g_free[c] = b->next;
    return b;
}

void* allocate(int asked) {
    if (asked <= 0) return nullptr;
    const auto bytes = static_cast<std::size_t>(asked);
    if (!pooled(bytes)) return fromHeap(bytes);
    const std::size_t c = classOf(bytes);
    const std::size_t size = classBytes(c);
    const std::lock_guard<std::mutex> hold(g_lock);
    if (void* block = takeFree(c)) return block;
    const std::size_t count = size <= kLargestBatchedClass ? kBlocksAtOnce : 1;
    const std::size_t stride = (sizeof(Head) + size + alignof(Head) - 1) / alignof(Head) * alignof(Head);
    auto* piece = static_cast<unsigned char*>(std::malloc(stride * count));
    if (!piece) return nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        auto* head = reinterpret_cast<Head*>(piece + i * stride);
        head->sizeClass = static_cast<std::uint32_t>(c);
        head->bytes = size;
        auto* b = reinterpret_cast<FreeBlock*>(head + 1);
        b->next = g_free[c];
        g_free[c] = b;
        SQLITE_MEMORY_POISON(b, size);
    }
    return takeFree(c);
}

void release(void* block) {
    if (!block) return;
    Head* head = headOf(block);
    if (head->sizeClass == kUnpooled) {
        std::free(head);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    const std::lock_guard<std::mutex> hold(g_lock);
    b->next = g_free[head->sizeClass];
    g_free[head->sizeClass] = b;
    // A pointer SQLite kept past the block's end is reported where it is read.
    SQLITE_MEMORY_POISON(b, head->bytes);
}

int sizeOf(void* block) { return block ? static_cast<int>(headOf(block)->bytes) : 0; }

int roundUp(int asked) {
    const auto bytes = static_cast<std::size_t>(asked);
    if (!pooled(bytes)) return static_cast<int>((bytes + 7) & ~std::size_t{7});
    return static_cast<int>(classBytes(classOf(bytes)));
}

void* reallocate(void* block, int asked) {
    if (!block) return allocate(asked);
    if (roundUp(asked) == sizeOf(block)) return block;
    void* moved = allocate(asked);
    if (!moved) return nullptr;
    std::memcpy(moved, block, static_cast<std::size_t>(std::min(asked, sizeOf(block))));
    release(block);
    return moved;
}

int initialise(void*) { return SQLITE_OK; }
void shutDown(void*) {}

} // namespace

bool SqliteMemory::install() {
    static const sqlite3_mem_methods methods = {allocate, release,    reallocate, sizeOf,
                                                roundUp,  initialise, shutDown,   nullptr};
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
}

} // namespace core
