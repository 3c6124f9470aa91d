// Swipes through the real pointer: the classification, the thresholds, the ignored top of the
// screen, one swipe per touch, and pointer positions outside the screen.

#include <cmath>

#include "RunnerFixture.hpp"
#include "game/Vocabulary.hpp"

namespace runtest {
namespace {

enum class Seen { Nothing, TowardPlusX, TowardMinusX, Jump, Roll };

class SwipeTest : public RunnerScene {
protected:
    // What a swipe from `from` by `delta` (one move, then release) makes the runner do.
    Seen outcome(core::Vec2 delta, core::Vec2 from = {540.0f, 800.0f}) {
        startRun(0.0f);
        runner().lastvectoryx = 0.0f;
        press(from);
        moveTo(from + delta);
        release(from + delta);
        frames(2);
        return seen();
    }

    Seen seen() {
        if (runner().anim(anim::nam)) return Seen::Roll;
        if (runner().anim(anim::jump)) return Seen::Jump;
        if (runner().lastvectoryx > 0.0f) return Seen::TowardPlusX;
        if (runner().lastvectoryx < 0.0f) return Seen::TowardMinusX;
        return Seen::Nothing;
    }

    void SetUp() override {
        RunnerScene::SetUp();
        ASSERT_EQ(scene().input().screenWidth(), 1080);
        ASSERT_EQ(scene().input().screenHeight(), 1920);
    }
};

struct SwipeCase {
    const char* what;
    core::Vec2 delta;
    Seen expected;
};

TEST_F(SwipeTest, ClassifiesBySlopeAndLength) {
    const SwipeCase cases[] = {
        {"right", {200.0f, 30.0f}, Seen::TowardPlusX},
        {"left", {-200.0f, -30.0f}, Seen::TowardMinusX},
        {"up, vertical", {0.0f, 200.0f}, Seen::Jump},
        {"down, vertical", {0.0f, -200.0f}, Seen::Roll},
        {"up and a little left", {-50.0f, 200.0f}, Seen::Jump},
        {"down and a little right", {50.0f, -200.0f}, Seen::Roll},
        {"73 px right: over the 1080/15 = 72 px threshold", {73.0f, 0.0f}, Seen::TowardPlusX},
        {"72 px right: at the threshold, nothing", {72.0f, 0.0f}, Seen::Nothing},
        {"exact 45 degrees up-right", {150.0f, 150.0f}, Seen::Nothing},
        {"exact 45 degrees down-left", {-150.0f, -150.0f}, Seen::Nothing},
        {"exact 45 degrees up-left", {-150.0f, 150.0f}, Seen::Nothing},
        {"just flatter than 45 degrees", {150.0f, 149.0f}, Seen::TowardPlusX},
        {"just steeper than 45 degrees", {149.0f, 150.0f}, Seen::Jump},
    };
    for (const SwipeCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(outcome(c.delta), c.expected);
        frames(40); // let the move end before the next case
    }
}

TEST_F(SwipeTest, TheTopEighthOfTheScreenIsIgnored) {
    // 1920 - 1920/8 = 1680: a touch is tracked only strictly between 0 and 1680.
    EXPECT_EQ(outcome({200.0f, 0.0f}, {540.0f, 1700.0f}), Seen::Nothing);
    frames(40);
    EXPECT_EQ(outcome({200.0f, 0.0f}, {540.0f, 1679.0f}), Seen::TowardPlusX);
}

TEST_F(SwipeTest, OneTouchGivesOneSwipe) {
    startRun(-2.5f);
    const core::Vec2 from{540.0f, 800.0f};
    press(from);
    // Keep moving right, well past two thresholds, for many frames, without lifting the finger.
    for (int i = 1; i <= 30; ++i)
        moveTo(from + core::Vec2(20.0f * static_cast<float>(i), 0.0f));
    frames(40);
    EXPECT_EQ(position().x, 0.0f) << "one lane, not two";
    release(from + core::Vec2(600.0f, 0.0f));
    frames(40);
    EXPECT_EQ(position().x, 0.0f);
}

TEST_F(SwipeTest, ATouchThatEndsShortIsForgottenAtTheRelease) {
    startRun(0.0f);
    const core::Vec2 from{540.0f, 800.0f};
    press(from);
    moveTo(from + core::Vec2(40.0f, 0.0f));
    release(from + core::Vec2(40.0f, 0.0f));
    // A later move without a press is not a swipe.
    moveTo(from + core::Vec2(400.0f, 0.0f));
    frames(20);
    EXPECT_EQ(seen(), Seen::Nothing);
}

TEST_F(SwipeTest, NoSwipeBeforeTheFirstUnitNorWhileSlow) {
    struct Case {
        const char* what;
        float z;
        float speed;
        bool acted;
    };
    // The swipe is recognised two frames after the press, the runner having moved on meanwhile.
    for (const Case c :
         {Case{"still below z 1", 0.4f, 11.0f, false}, Case{"past z 1", 1.2f, 11.0f, true},
          Case{"at speed 10", 5.0f, 10.0f, false}, Case{"at speed 0 (resume countdown)", 5.0f, 0.0f, false}}) {
        SCOPED_TRACE(c.what);
        startRun(0.0f, 0.0f);
        runner().object().setPosition({0.0f, kStandingY, c.z});
        Playermuving::speedmuving = c.speed;
        press({540.0f, 800.0f});
        moveTo({540.0f, 1100.0f});
        release({540.0f, 1100.0f});
        EXPECT_EQ(runner().anim(anim::jump), c.acted);
        frames(90);
    }
}

TEST_F(SwipeTest, PointerPositionsOutsideTheScreenAreIgnored) {
    startRun(0.0f);
    const core::Vec2 outside[] = {{-500.0f, -300.0f}, {540.0f, 0.0f}, {540.0f, -1.0f}, {99999.0f, 5000.0f},
                                  {540.0f, 1920.0f},  {-1e9f, 1e9f},  {540.0f, NAN},   {INFINITY, -INFINITY}};
    for (const core::Vec2& p : outside) {
        press(p);
        moveTo(p + core::Vec2(300.0f, 300.0f));
        release(p + core::Vec2(300.0f, 300.0f));
    }
    frames(10);
    EXPECT_EQ(seen(), Seen::Nothing);
    // Inside the screen again, swipes work as before.
    swipeRight();
    frames(2);
    EXPECT_EQ(seen(), Seen::TowardPlusX);
}

TEST_F(SwipeTest, NothingHappensOutsideARun) {
    startRun(0.0f);
    Playermuving::isplay = false;
    swipeRight();
    swipeUp();
    frames(5);
    EXPECT_EQ(seen(), Seen::Nothing);
}

} // namespace
} // namespace runtest
