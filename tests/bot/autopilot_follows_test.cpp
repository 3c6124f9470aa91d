// The autopilot follows its plan while the run goes as planned and looks again when it does not:
// when something it saw moves otherwise than it was moving, when the runner strays from the plan's
// path, and at the latest after three quarters of a second.

#include <gtest/gtest.h>

#include <functional>

#include "BotCourse.hpp"
#include "bot/Planner.hpp"

namespace {

using testsupport::BotCourse;
using testsupport::RigScene;

constexpr int kFrames = 180; // three seconds of running

// The frames (from the first) in which the autopilot took a look, over a run on the course with
// `change` applied to it before frame `at`.
std::vector<int> looks(BotCourse& course, int at = -1, const std::function<void(BotCourse&)>& change = nullptr) {
    std::vector<int> frames;
    double lastLook = -1.0;
    for (int i = 0; i < kFrames && course.running(); ++i) {
        if (i == at && change) change(course);
        course.frame();
        if (course.pilot.view().lookedAt() != lastLook) {
            lastLook = course.pilot.view().lookedAt();
            frames.push_back(i);
        }
    }
    return frames;
}

bool looksWithin(const std::vector<int>& frames, int from, int to) {
    for (const int f : frames)
        if (f >= from && f <= to) return true;
    return false;
}

TEST(AutopilotFollows, WithNothingNewItLooksOnlyNowAndThen) {
    BotCourse course;
    const std::vector<int> frames = looks(course);
    ASSERT_TRUE(course.running());
    ASSERT_GE(frames.size(), 2u);
    // Three quarters of a second of game time at the course's time scale, and the first frames
    // before the runner is up to speed.
    const int most = static_cast<int>(0.75 / (RigScene::kFrame * BotCourse::kTimeScale)) + 1;
    for (std::size_t k = 1; k < frames.size(); ++k)
        EXPECT_LE(frames[k] - frames[k - 1], most) << "look " << k;
    EXPECT_LE(frames.size(), static_cast<std::size_t>(kFrames / (most - 1) + 2));
}

TEST(AutopilotFollows, ItLooksAgainWhenATrainSetsOffOrTheRunnerStrays) {
    constexpr int kAt = 100;
    struct Case {
        const char* what;
        std::function<void(BotCourse&)> lay;
        std::function<void(BotCourse&)> change;
    } cases[] = {
        {"a train in the next lane sets off toward the runner",
         [](BotCourse& b) { b.car(0, BotCourse::kRunStartZ + 60.0f); },
         [](BotCourse& b) { b.moving(*b.rig.scene.find("car"), -12.0f); }},
        {"the runner is carried forward", nullptr,
         [](BotCourse& b) {
             b.rig.scene.physics().teleport(b.rig.object(names::Player),
                                            b.runner().position() + core::Vec3(0.0f, 0.0f, 0.5f));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BotCourse calm, changed;
        if (c.lay) {
            c.lay(calm);
            c.lay(changed);
        }
        const std::vector<int> before = looks(calm);
        ASSERT_FALSE(looksWithin(before, kAt, kAt + 2)) << "the course itself has a look there";
        const std::vector<int> after = looks(changed, kAt, c.change);
        EXPECT_TRUE(looksWithin(after, kAt, kAt + 2));
    }
}

// A plan sees two seconds ahead: as a barrier in the lane it ends in comes within that reach, the
// autopilot looks again rather than run on with a plan that did not take it into account.
TEST(AutopilotFollows, ItLooksAgainWhenABarrierComesIntoReach) {
    constexpr float kBarrierZ = BotCourse::kRunStartZ + 60.0f;
    BotCourse course;
    course.tallBarrier(1, kBarrierZ);
    // The barrier's front is within the reach of a plan (two seconds of running, a little more) once
    // the runner is this far along.
    const float reachedFrom = kBarrierZ - 0.25f - BotCourse::kRunSpeed * bot::Planner::kHorizon - 1.0f;
    double lastLook = -1.0;
    int reachedAt = -1, lookedAt = -1;
    for (int i = 0; i < kFrames && course.running() && lookedAt < 0; ++i) {
        course.frame();
        if (reachedAt < 0 && course.runner().position().z >= reachedFrom) reachedAt = i;
        if (course.pilot.view().lookedAt() != lastLook) {
            lastLook = course.pilot.view().lookedAt();
            if (reachedAt >= 0) lookedAt = i;
        }
    }
    ASSERT_GE(reachedAt, 0) << "the runner never came so far";
    ASSERT_GE(lookedAt, 0);
    EXPECT_LE(lookedAt - reachedAt, 2);
}

} // namespace
