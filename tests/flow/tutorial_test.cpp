// The first run's swipe hints at their fixed distances, in screen pixels whatever the screen.

#include <string>

#include "core/ui/Widget.hpp"
#include "flow/FlowScene.hpp"
#include "flow/howtoplay.hpp"
#include "run/Playermuving.hpp"
#include "track/Makesupway.hpp"

namespace {

using core::Vec2;

struct TutorialTest : flowtest::FlowScene {
    howtoplay& tutorial() { return *object("UIHowToPlay").get<howtoplay>(); }
    // A first run under way. The hints read only where the runner is, so a marker stands in for it
    // and is put where each case wants it, clear of the track's obstacles.
    void firstRun() {
        if (!marker) scene().build([&] { marker = &scene().create("runnermarker"); });
        Playermuving::player = marker;
        Makesupway::isnewgame = true;
        Playermuving::isplay = true;
        Playermuving::speedmuving = 0.0f;
        scene().time().timeScale = 0.6f;
        object("UIHowToPlay").setActive(true);
        frames(1);
    }
    void runnerAt(float z) {
        Playermuving::isplay = true;
        marker->setPosition(core::Vec3(0.0f, 0.8f, z));
        frames(1);
    }
    core::SceneObject* marker = nullptr;
    core::Vec2 screenCentre(std::string_view name) {
        return core::WidgetSystem::screenRect(scene(), *object(name).get<core::Widget>()).centre();
    }
    core::Vec2 hintAt() { return screenCentre("stylemuving"); }
    core::SceneObject& arrow() { return *tutorial().howtostylerotay.get(); }
    float arrowAngle() { return arrow().localEulerAngles().z; }
    float arrowAlpha() { return arrow().get<core::Image>()->opacity(); }
    std::string started() {
        const howtoplay& t = tutorial();
        return std::string(t.rightbol ? "" : "R") + (t.Leftbol ? "" : "L") + (t.upbol ? "" : "U") +
               (t.downbol ? "" : "D");
    }
};

TEST_F(TutorialTest, EachHintStartsOnceWhenTheRunnerIsPastItsDistance) {
    firstRun();
    const struct {
        float z;
        const char* started;
    } steps[] = {{7.89f, ""},    {7.9f, "R"},    {28.0f, "R"},    {28.1f, "RL"},  {40.0f, "RL"},
                 {40.1f, "RLU"}, {55.0f, "RLU"}, {55.1f, "RLUD"}, {80.0f, "RLUD"}};
    for (const auto& s : steps) {
        runnerAt(s.z);
        EXPECT_EQ(started(), s.started) << s.z;
    }
    // A jump past several distances in one frame starts each of them.
    tutorial().rightbol = tutorial().Leftbol = tutorial().upbol = tutorial().downbol = true;
    runnerAt(41.0f);
    EXPECT_EQ(started(), "RLU");
}

TEST_F(TutorialTest, EachHintStartsAtItsEdgeOfTheScreenInPixelsTurnedItsWay) {
    scene().input().setScreenSize(720, 1280); // pixels, not reference units
    const struct {
        bool howtoplay::*hint;
        float z;
        Vec2 start;
        float angle;
    } hints[] = {
        {&howtoplay::rightbol, 10.0f, {0.0f, 640.0f}, 0.0f},
        {&howtoplay::Leftbol, 30.0f, {720.0f, 640.0f}, 180.0f},
        {&howtoplay::upbol, 45.0f, {360.0f, 0.0f}, 90.0f},
        {&howtoplay::downbol, 60.0f, {360.0f, 1280.0f}, 270.0f}, // -90, as the angles read back
    };
    for (const auto& h : hints) {
        SCOPED_TRACE(h.z);
        firstRun();
        // Only this hint is still to play, so nothing else moves the arrow.
        tutorial().rightbol = tutorial().Leftbol = tutorial().upbol = tutorial().downbol = false;
        tutorial().*h.hint = true;
        runnerAt(h.z);
        EXPECT_FALSE(tutorial().*h.hint);
        EXPECT_NEAR(hintAt().x, h.start.x, 0.01f);
        EXPECT_NEAR(hintAt().y, h.start.y, 0.01f);
        EXPECT_NEAR(arrowAngle(), h.angle, 0.01f);
        frames(200); // the hint plays out (the down hint ends the tutorial)
    }
}

TEST_F(TutorialTest, TheRightHintSlidesAndFadesUntilTheLeftOneTakesOver) {
    firstRun();
    runnerAt(10.0f);
    frames(1); // the placing wait
    frames(30);
    EXPECT_NEAR(hintAt().x, 30 * 20.0f, 0.01f); // a step of 20 pixels a frame
    EXPECT_NEAR(arrowAlpha(), 1.0f - 30 * 0.01f, 1e-4f);
    runnerAt(30.0f); // the left hint starts at the right edge; the right one makes its last step
    frames(10);
    EXPECT_NEAR(hintAt().x, 1080.0f + 20.0f - 9 * 20.0f, 0.01f);
}

TEST_F(TutorialTest, WithoutTheLeftHintTheRightOneStopsAfter70Steps) {
    firstRun();
    runnerAt(10.0f);
    frames(100);
    EXPECT_NEAR(hintAt().x, 70 * 20.0f, 0.01f);
    EXPECT_NEAR(arrowAlpha(), 1.0f - 70 * 0.01f, 1e-4f);
}

TEST_F(TutorialTest, TheUpHintRunsAllItsStepsAndTheDownHintEndsTheSlowStart) {
    firstRun();
    runnerAt(41.0f);
    frames(150);
    EXPECT_NEAR(hintAt().y, 100 * 20.0f, 0.01f); // 100 steps up, no more
    runnerAt(56.0f);
    frames(99);
    EXPECT_EQ(timeScale(), 0.6f);
    EXPECT_TRUE(shown("UIHowToPlay"));
    frames(2);
    EXPECT_EQ(timeScale(), 0.8f);
    EXPECT_FALSE(shown("UIHowToPlay"));
}

TEST_F(TutorialTest, NoHintOutsideAFirstGameAndTheOverlayHidesWhenTheRunStops) {
    firstRun();
    Makesupway::isnewgame = false;
    runnerAt(60.0f);
    EXPECT_EQ(started(), "");
    EXPECT_TRUE(shown("UIHowToPlay"));

    Makesupway::isnewgame = true;
    tutorial().rightbol = tutorial().Leftbol = tutorial().upbol = tutorial().downbol = true;
    runnerAt(20.0f); // a first run that ends before the left hint
    EXPECT_EQ(started(), "R");
    Playermuving::isplay = false;
    frames(1);
    EXPECT_FALSE(shown("UIHowToPlay"));
}

} // namespace
