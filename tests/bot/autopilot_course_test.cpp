// The autopilot in a run, through obstacles laid ahead of it: it reads them from the scene and
// gets past each through the pointer alone, the way a player would.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "BotCourse.hpp"

namespace {

using testsupport::BotCourse;

// What happened while the runner crossed the obstacle's row.
struct Crossing {
    float x = 0.0f;         // lateral place at the row
    float lowestBottom = 0; // the capsule's lowest point over the row
    float highestY = 0.0f;
    bool rolled = false;
};

struct CourseCase {
    const char* name;
    std::function<void(BotCourse&)> lay;
    float rowZ; // the row the runner must get past
    std::function<void(const Crossing&)> how;
};

constexpr float kRow = 40.0f;
constexpr int kMaxFrames = 900;

class AutopilotCourse : public ::testing::TestWithParam<CourseCase> {};

TEST_P(AutopilotCourse, GetsPastWithoutAHit) {
    const CourseCase& c = GetParam();
    BotCourse course;
    c.lay(course);
    Crossing crossing;
    crossing.lowestBottom = 100.0f;
    bool seen = false;
    for (int i = 0; i < kMaxFrames && course.runner().position().z < c.rowZ + 12.0f && course.running(); ++i) {
        course.frame();
        const core::Vec3 p = course.runner().position();
        if (std::fabs(p.z - c.rowZ) < 0.6f) {
            seen = true;
            crossing.x = p.x;
            crossing.highestY = std::max(crossing.highestY, p.y);
            const bool low = course.runner().collider(0)->height() < 1.4f;
            crossing.rolled = crossing.rolled || low;
            crossing.lowestBottom = std::min(crossing.lowestBottom, p.y + (low ? -0.95f : -0.965f));
        }
    }
    EXPECT_TRUE(course.running()) << "crashed at z " << course.runner().position().z;
    EXPECT_EQ(emty::die, 0) << "stumbled";
    ASSERT_TRUE(seen) << "never reached the row";
    c.how(crossing);
}

const CourseCase kCourses[] = {
    {"TallBarrierInItsLaneChangesLane", [](BotCourse& b) { b.tallBarrier(1, kRow); }, kRow,
     [](const Crossing& c) { EXPECT_NEAR(std::fabs(c.x), 2.5f, 0.01f); }},
    {"LowBarriersAcrossTheTrackAreJumped",
     [](BotCourse& b) {
         for (int lane = 0; lane < 3; ++lane)
             b.lowBarrier(lane, kRow);
     },
     kRow, [](const Crossing& c) { EXPECT_GT(c.lowestBottom, 0.9f); }}, // over the front face
    {"HighBarriersAcrossTheTrackAreRolledUnderOrJumped",
     [](BotCourse& b) {
         for (int lane = 0; lane < 3; ++lane)
             b.highBarrier(lane, kRow);
     },
     kRow, [](const Crossing& c) { EXPECT_TRUE(c.rolled || c.lowestBottom > 1.8f); }},
    {"TrainsInTwoLanesLeaveTheThird",
     [](BotCourse& b) {
         b.car(0, kRow);
         b.car(1, kRow);
     },
     kRow + 2.0f, [](const Crossing& c) { EXPECT_NEAR(c.x, 2.5f, 0.01f); }},
    {"OnlyTheRampIsOpenSoItRidesTheRoof",
     [](BotCourse& b) {
         b.car(0, kRow);
         b.car(2, kRow);
         b.rampCar(1, kRow - 5.4f);
         b.car(1, kRow + 2.6f);
     },
     kRow + 5.0f, [](const Crossing& c) { EXPECT_GT(c.highestY, 4.0f); }},
    {"ChoosesTheLaneWhoseBarrierCanBeJumped",
     [](BotCourse& b) {
         // Trains in the middle keep the runner in the lane it picks; only one of them leads on.
         for (const float z : {26.0f, 34.0f, 42.0f})
             b.car(1, z);
         b.tallBarrier(0, 44.0f);
         b.lowBarrier(2, 44.0f);
     },
     44.0f, [](const Crossing& c) { EXPECT_NEAR(c.x, 2.5f, 0.01f); }},
    {"OncomingTrainInItsLaneIsLeft", [](BotCourse& b) { b.moving(b.car(1, 80.0f), -12.0f); }, kRow,
     [](const Crossing& c) { EXPECT_NEAR(std::fabs(c.x), 2.5f, 0.01f); }},
};

INSTANTIATE_TEST_SUITE_P(Obstacles, AutopilotCourse, ::testing::ValuesIn(kCourses),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
