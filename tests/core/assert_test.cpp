// The invariant checks: on in debug and sanitizer builds, where a broken one stops the process
// naming its place; absent from release builds, where the condition is not even evaluated.

#include <gtest/gtest.h>

#include "core/base/Assert.hpp"

namespace {

#if CORE_ASSERTIONS
TEST(AssertDeathTest, ABrokenInvariantStopsTheProcessNamingItsPlaceAndMeaning) {
    int evaluated = 0;
    CORE_ASSERT(++evaluated == 1, "a kept invariant lets the run go on");
    EXPECT_EQ(evaluated, 1);
    EXPECT_DEATH(CORE_ASSERT(evaluated == 2, "one check per call"),
                 "assertion failed at .*assert_test\\.cpp:[0-9]+: one check per call \\(evaluated == 2\\)");
}
#else
TEST(Assert, ReleaseBuildsDoNotEvaluateTheCondition) {
    int evaluated = 0;
    CORE_ASSERT(++evaluated == 1, "never looked at");
    EXPECT_EQ(evaluated, 0);
}
#endif

} // namespace
