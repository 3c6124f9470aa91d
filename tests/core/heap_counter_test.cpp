// The allocation counter the no-allocation tests and the benchmarks rely on sees every way a block
// is taken from the heap, by our code and by the C libraries we link, and counts each once.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

#include "support/HeapCounter.hpp"

namespace {

// Where each block goes before it is freed, so the compiler cannot leave the allocation out.
void* volatile g_seen = nullptr;
void keepThenFree(void* block) {
    g_seen = block;
    std::free(g_seen);
}

TEST(HeapCounter, CountsEveryWayABlockIsTaken) {
    struct Case {
        const char* what;
        std::function<void()> take;
        std::size_t atLeast;
    } cases[] = {
        {"operator new",
         [] {
             g_seen = new long(1);
             delete static_cast<long*>(g_seen);
         },
         1},
        {"malloc", [] { keepThenFree(std::malloc(24)); }, 1},
        {"calloc", [] { keepThenFree(std::calloc(3, 8)); }, 1},
        {"realloc to a larger block", [] { keepThenFree(std::realloc(nullptr, 4000)); }, 1},
        {"aligned_alloc", [] { keepThenFree(std::aligned_alloc(64, 128)); }, 1},
        {"posix_memalign",
         [] {
             void* block = nullptr;
             if (::posix_memalign(&block, 64, 128) == 0) keepThenFree(block);
         },
         1},
        {"a C library call (strdup)", [] { keepThenFree(::strdup("a saved value")); }, 1},
        {"a stream's buffer (fopen)",
         [] {
             if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
                 std::fgetc(f);
                 std::fclose(f);
             }
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = testsupport::heapAllocations();
        c.take();
        EXPECT_GE(testsupport::heapAllocations() - before, c.atLeast);
    }
    // operator new takes its block through malloc: counted once, not twice.
    const std::size_t before = testsupport::heapAllocations();
    g_seen = new int(3);
    delete static_cast<int*>(g_seen);
    EXPECT_EQ(testsupport::heapAllocations() - before, 1u);
}

TEST(HeapCounter, AnotherThreadsBlocksCountForTheProcessNotForThisThread) {
    const std::size_t process = testsupport::heapAllocations();
    std::thread other([] {
        for (int i = 0; i < 10; ++i)
            keepThenFree(std::malloc(32));
    });
    // (starting the thread took blocks of this one)
    const std::size_t mine = testsupport::heapAllocationsOnThisThread();
    other.join();
    const std::size_t mineAfterJoin = testsupport::heapAllocationsOnThisThread();
    EXPECT_GE(testsupport::heapAllocations() - process, 10u);
    EXPECT_EQ(mineAfterJoin - mine, 0u);
    const std::size_t beforeOwn = testsupport::heapAllocationsOnThisThread();
    keepThenFree(std::malloc(32));
    EXPECT_EQ(testsupport::heapAllocationsOnThisThread() - beforeOwn, 1u);
}

} // namespace
