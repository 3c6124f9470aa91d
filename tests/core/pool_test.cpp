// The pools behind behaviours, colliders and routine frames: a released block is handed out again
// whole, and under the address sanitizer a pointer kept past its object's end is reported where it
// is read.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "core/base/Pool.hpp"
#include "core/scene/Scene.hpp"

namespace {

TEST(Pool, AReleasedBlockIsHandedOutAgainWhole) {
    constexpr std::size_t kSize = 40;
    void* first = core::Pool::allocate(kSize);
    core::Pool::release(first, kSize);
    void* again = core::Pool::allocate(kSize);
    EXPECT_EQ(again, first) << "the freed block is reused";
    std::memset(again, 0x5a, kSize); // all of it is the new owner's (the sanitizer would object otherwise)
    core::Pool::release(again, kSize);
}

#if CORE_POOL_POISONS
// A behaviour whose field a stale pointer reads.
struct Spinner : core::Behaviour {
    int turns = 7;
};

TEST(PoolDeathTest, ABehaviourPointerKeptPastItsObjectsDestroyIsReportedWhereItIsRead) {
    EXPECT_DEATH(
        {
            core::Scene scene;
            core::SceneObject& coin = scene.create("coin");
            const Spinner* kept = &coin.add<Spinner>();
            scene.destroy(coin);
            scene.tick(1.0f / 60.0f); // the destroy happens at the end of the frame
            std::printf("%d\n", kept->turns);
        },
        "use-after-poison");
}
#endif

} // namespace
