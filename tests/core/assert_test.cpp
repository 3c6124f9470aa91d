// The invariant checks: on in debug and sanitizer builds, where a broken one stops the process
// naming its place; absent from release builds, where the condition is not even evaluated. The
// engine's own: calls that would otherwise corrupt quietly stop at once.

#include <gtest/gtest.h>

#include "core/base/Assert.hpp"
#include "core/base/Pool.hpp"
#include "core/scene/Scene.hpp"

namespace {

#if CORE_ASSERTIONS
TEST(AssertDeathTest, ABrokenInvariantStopsTheProcessNamingItsPlaceAndMeaning) {
    int evaluated = 0;
    CORE_ASSERT(++evaluated == 1, "a kept invariant lets the run go on");
    EXPECT_EQ(evaluated, 1);
    EXPECT_DEATH(CORE_ASSERT(evaluated == 2, "one check per call"),
                 "assertion failed at .*assert_test\\.cpp:[0-9]+: one check per call \\(evaluated == 2\\)");
}

TEST(AssertDeathTest, TheEnginesInvariantsStopABadCallWhereItIsMade) {
    struct Door : core::Behaviour {};
    EXPECT_DEATH(
        {
            core::Scene scene;
            const core::ObjectRef door = &scene.create("door");
            scene.destroy(door);
            scene.tick(1.0f / 60.0f); // gone at the frame's end
            (void)door->name();
        },
        "a handle reached through resolves to a live object");
    EXPECT_DEATH(
        {
            core::Scene scene;
            core::SceneObject& door = scene.create("door");
            scene.destroy(door);
            door.add<Door>();
        },
        "a behaviour is added only to an object that is not destroyed");
    EXPECT_DEATH(
        {
            void* block = core::Pool::allocate(48);
            core::Pool::release(block, 48);
            core::Pool::release(block, 48);
        },
        "a pool block is released once for each time it is handed out");
}
#else
TEST(Assert, ReleaseBuildsDoNotEvaluateTheCondition) {
    int evaluated = 0;
    CORE_ASSERT(++evaluated == 1, "never looked at");
    EXPECT_EQ(evaluated, 0);
}
#endif

} // namespace
