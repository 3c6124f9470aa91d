// Tweens, fades, easing curves and timelines: where objects end up, when, and in which clock.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/anim/Timeline.hpp"
#include "core/anim/TweenSystem.hpp"
#include "core/base/Log.hpp"
#include "core/engine/EngineSystems.hpp"
#include "core/scene/Scene.hpp"
#include "core/ui/Widget.hpp"
#include "support/HeapCounter.hpp"

namespace {

using core::Ease;
using core::LoopMode;
using core::Scene;
using core::SceneObject;
using core::TweenOptions;
using core::TweenSystem;
using core::Vec3;

constexpr float kFrame = 1.0f / 60.0f;

// googletest builds a fresh fixture for each test, so the scene, its clock and its tween count
// start anew every time. Checks such as count() being 0, 2 or 100 depend on that.
struct TweenTest : ::testing::Test {
    Scene scene;
    TweenSystem* tweens = nullptr;
    void SetUp() override {
        core::installEngineSystems(scene);
        tweens = &TweenSystem::of(scene);
    }
    // Ticks frames of `step` real seconds until `seconds` have passed.
    void run(float seconds, float step = kFrame) {
        // The frame count is rounded, not truncated, because the float quotient can land just
        // under a whole number. run(0.5f) gives 30 frames of a sixtieth, and run(0.5f, 0.25f)
        // gives 2.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / step)); i < n; ++i)
            scene.tick(step);
    }
};

// ---- easing curves ----

struct CurveCase {
    const char* name;
    float atHalf;
    // False for the back and bounce curves, which turn round on the way, so only the sampled range
    // check and the midpoint apply to them.
    bool monotonic;
};

// The midpoints follow from the formulas: quad in gives 0.5 * 0.5 = 0.25 and quad out mirrors it
// as 1 - 0.25 = 0.75. The in-out curves pass through 0.5 by symmetry, so the midpoint alone can't
// tell them apart.
const CurveCase kCurves[] = {
    {"linear", 0.5f, true},           {"easeInQuad", 0.25f, true},        {"easeOutQuad", 0.75f, true},
    {"easeInOutQuad", 0.5f, true},    {"easeInCubic", 0.125f, true},      {"easeOutCubic", 0.875f, true},
    {"easeInOutCubic", 0.5f, true},   {"easeInSine", 0.2928932f, true},   {"easeOutSine", 0.7071068f, true},
    {"easeInOutSine", 0.5f, true},    {"easeInExpo", 0.03125f, true},     {"easeOutExpo", 0.96875f, true},
    {"easeInOutExpo", 0.5f, true},    {"easeInBack", -0.0876975f, false}, {"easeOutBack", 1.0876975f, false},
    {"easeInOutBack", 0.5f, false},   {"easeInBounce", 0.234375f, false}, {"easeOutBounce", 0.765625f, false},
    {"easeInOutBounce", 0.5f, false},
};

TEST(Easing, EveryNamedCurveStartsAtZeroEndsAtOneAndHasItsShape) {
    // This stops the test when a curve is added to the library but not to kCurves; otherwise the
    // new curve would go unchecked without notice.
    ASSERT_EQ(core::namedEases().size(), std::size(kCurves)) << "every curve is in the table";
    for (const CurveCase& c : kCurves) {
        SCOPED_TRACE(c.name);
        const Ease ease = core::easeByName(c.name);
        // Both ends are compared exactly, without a tolerance, since tweens are expected to finish
        // exactly on their targets.
        EXPECT_EQ(core::applyEase(ease, 0.0f), 0.0f);
        EXPECT_EQ(core::applyEase(ease, 1.0f), 1.0f);
        EXPECT_NEAR(core::applyEase(ease, 0.5f), c.atHalf, 1e-5f);
        // The range starts as 0 to 1, so it widens only when a sample leaves it. That matters for
        // easeInOutBack, whose midpoint is a plain 0.5 and whose overshoot shows only in the
        // samples.
        float previous = 0.0f, lowest = 0.0f, highest = 1.0f;
        for (int i = 1; i <= 100; ++i) {
            const float v = core::applyEase(ease, i / 100.0f);
            if (c.monotonic) {
                EXPECT_GE(v, previous) << "at " << i / 100.0f;
            }
            previous = v;
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        const bool back = std::string(c.name).find("Back") != std::string::npos;
        // Comparing two booleans checks both directions: a back curve that stays inside 0 to 1
        // fails, and so does a bounce curve that leaves it.
        EXPECT_EQ(back, lowest < 0.0f || highest > 1.0f) << "only the back curves overshoot";
    }
    // The popups' curves: expo out is fast first, expo in slow first.
    EXPECT_GT(core::applyEase(Ease::OutExpo, 0.1f), 0.5f);
    EXPECT_LT(core::applyEase(Ease::InExpo, 0.9f), 0.5f);
}

TEST(Easing, AnUnknownNameIsLinearWithOneLogLine) {
    core::LogCapture log;
    EXPECT_EQ(core::easeByName("easeOutWobble"), Ease::Linear);
    EXPECT_EQ(log.count("easeOutWobble"), 1u);
    EXPECT_EQ(core::easeByName("easeOutExpo"), Ease::OutExpo);
    // The total is still one after the second lookup, so resolving a known name must not log
    // anything.
    EXPECT_EQ(log.lines().size(), 1u);
}

// ---- endpoints ----

struct EndpointCase {
    const char* what;
    std::function<void(TweenSystem&, SceneObject&, TweenOptions)> start;
    std::function<void(const SceneObject&)> atEnd;
};

// For results that pass through a parent transform or a rotation and so pick up rounding. Plain
// local moves and scales are compared exactly instead.
void expectNear(const Vec3& actual, const Vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(TweenTest, TweensWaitForTheirDelayAndEndExactlyOnTheirTargets) {
    const Vec3 home(1.0f, 2.0f, 3.0f);
    const std::vector<EndpointCase> cases = {
        {"local move",
         [](TweenSystem& t, SceneObject& o, TweenOptions op) { t.move(o, Vec3(0.1f, -820.0f, 7.3f), 0.5f, op); },
         [](const SceneObject& o) { EXPECT_EQ(o.localPosition(), Vec3(0.1f, -820.0f, 7.3f)); }},
        {"one axis",
         [](TweenSystem& t, SceneObject& o, TweenOptions op) { t.moveAxis(o, core::Axis::Y, 0.3f, 0.5f, op); },
         [&](const SceneObject& o) { EXPECT_EQ(o.localPosition(), Vec3(home.x, 0.3f, home.z)); }},
        {"world move",
         [](TweenSystem& t, SceneObject& o, TweenOptions op) {
             op.world = true;
             t.move(o, Vec3(-2.5f, 0.8f, 40.0f), 0.5f, op);
         },
         [](const SceneObject& o) { expectNear(o.position(), Vec3(-2.5f, 0.8f, 40.0f), 1e-5f); }},
        {"scale", [](TweenSystem& t, SceneObject& o, TweenOptions op) { t.scaleTo(o, Vec3(1.3f), 0.5f, op); },
         [](const SceneObject& o) { EXPECT_EQ(o.localScale(), Vec3(1.3f)); }},
        {"rotate to",
         [](TweenSystem& t, SceneObject& o, TweenOptions op) { t.rotateTo(o, Vec3(0.0f, 0.0f, 30.0f), 0.5f, op); },
         [](const SceneObject& o) { expectNear(o.localEulerAngles(), Vec3(0.0f, 0.0f, 30.0f), 1e-3f); }},
        {"world rotate to",
         [](TweenSystem& t, SceneObject& o, TweenOptions op) {
             op.world = true;
             t.rotateTo(o, Vec3(0.0f, 90.0f, 0.0f), 0.5f, op);
         },
         [](const SceneObject& o) { expectNear(o.eulerAngles(), Vec3(0.0f, 90.0f, 0.0f), 1e-3f); }},
        {"rotate by z", [](TweenSystem& t, SceneObject& o, TweenOptions op) { t.rotateByZ(o, 50.0f, 0.5f, op); },
         [](const SceneObject& o) { expectNear(o.localEulerAngles(), Vec3(0.0f, 0.0f, 50.0f), 1e-3f); }},
    };
    // The offset, the 45 degree turn and the doubled scale make local and world coordinates
    // differ. A world tween that wrote its target as a local value would end somewhere else and
    // fail.
    SceneObject& parent = scene.create("parent");
    parent.setPosition(Vec3(10.0f, 0.0f, 5.0f));
    parent.setEulerAngles(Vec3(0.0f, 45.0f, 0.0f));
    parent.setLocalScale(Vec3(2.0f));
    for (const EndpointCase& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& o = scene.create(c.what, &parent);
        o.setLocalPosition(home);
        TweenOptions options;
        options.delay = 0.25f;
        options.ease = Ease::OutBack; // overshoots on the way, still ends on the target
        int completions = 0;
        options.onComplete = [&] { ++completions; };
        c.start(*tweens, o, std::move(options));
        // The delay of 0.25 s plus the 0.5 s tween ends at 0.75 s. The three runs stop at 0.2 s,
        // still waiting, at 0.5 s, half way through, and at 0.8 s, just past the end.
        run(0.2f);
        EXPECT_EQ(o.localPosition(), home);
        EXPECT_EQ(o.localScale(), Vec3(1.0f));
        EXPECT_EQ(o.localEulerAngles(), Vec3(0.0f));
        run(0.3f);
        EXPECT_EQ(completions, 0);
        EXPECT_TRUE(tweens->isTweening(o));
        run(0.3f);
        c.atEnd(o);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(tweens->isTweening(o));
        // Half a second more shows that a finished tween neither moves the object again nor
        // repeats its completion call.
        run(0.5f);
        c.atEnd(o);
        EXPECT_EQ(completions, 1);
    }
}

// From 350 to 10 the short way is +20 degrees, so the dial is at 0 half way. A relative turn keeps
// its full size and sign: 270 is at 135 half way, whereas the short way of -90 would be at -45,
// which reads as 315.
TEST_F(TweenTest, RotateToTakesTheShortWayAndRotateByTheWholeAngle) {
    SceneObject& dial = scene.create("dial");
    dial.setLocalEulerAngles(Vec3(0.0f, 0.0f, 350.0f));
    tweens->rotateTo(dial, Vec3(0.0f, 0.0f, 10.0f), 1.0f);
    SceneObject& spinner = scene.create("spinner");
    tweens->rotateByZ(spinner, 270.0f, 1.0f);
    run(0.5f, 0.25f);
    const float dialZ = dial.localEulerAngles().z;
    // Rounding may leave the angle just above 0 or just below 360, so the smaller distance to
    // either one is compared.
    EXPECT_NEAR(std::min(dialZ, 360.0f - dialZ), 0.0f, 1e-3f) << "through 0, not back through 180";
    EXPECT_NEAR(spinner.localEulerAngles().z, 135.0f, 1e-3f) << "the short way to 270 would pass 315";
    run(0.5f, 0.25f);
    EXPECT_NEAR(dial.localEulerAngles().z, 10.0f, 1e-3f);
    EXPECT_NEAR(spinner.localEulerAngles().z, 270.0f, 1e-3f);
}

// The delay ends with the second tick, at (2, 1, 0). Two more ticks are half of the one-second
// move, so x is 2 + (4 - 2) / 2 = 3 and y is 1 / 2 = 0.5. Had the start been taken when move was
// called, the result would be (2, 0, 0).
TEST_F(TweenTest, ADelayedTweenStartsFromWhereTheObjectIsWhenTheDelayEnds) {
    SceneObject& o = scene.create("o");
    TweenOptions options;
    options.delay = 0.5f;
    tweens->move(o, Vec3(4.0f, 0.0f, 0.0f), 1.0f, options);
    scene.tick(0.25f);
    o.setLocalPosition(Vec3(2.0f, 1.0f, 0.0f)); // moved by something else while it waits
    scene.tick(0.25f);
    scene.tick(0.25f);
    scene.tick(0.25f);
    EXPECT_NEAR(o.localPosition().x, 3.0f, 1e-5f);
    EXPECT_NEAR(o.localPosition().y, 0.5f, 1e-5f);
}

// ---- loops ----

TEST_F(TweenTest, LoopStartsOverAndPingPongComesBackAndNeitherCompletes) {
    struct Case {
        LoopMode loop;
        std::vector<float> xAtQuarterSeconds; // x after each 0.25 s
    };
    // At exactly 1 s a loop has already wrapped to 0, while a ping-pong stands on its target and
    // turns, taking 2 s for a round trip. Steps of 0.25 have no rounding error in binary, so the
    // samples fall right on these boundaries.
    const Case cases[] = {
        {LoopMode::Loop, {0.25f, 0.5f, 0.75f, 0.0f, 0.25f, 0.5f, 0.75f, 0.0f, 0.25f}},
        {LoopMode::PingPong, {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f}},
    };
    for (const Case& c : cases) {
        SceneObject& o = scene.create("looping");
        bool completed = false;
        TweenOptions options;
        options.loop = c.loop;
        options.onComplete = [&] { completed = true; };
        tweens->move(o, Vec3(1.0f, 0.0f, 0.0f), 1.0f, std::move(options));
        for (float expected : c.xAtQuarterSeconds) {
            scene.tick(0.25f);
            EXPECT_NEAR(o.localPosition().x, expected, 1e-5f);
        }
        EXPECT_FALSE(completed);
        EXPECT_TRUE(tweens->isTweening(o));
        // Looping tweens don't end by themselves, so they have to be cancelled. The object then
        // stays at 0.25, the last sample, with no jump to the start or the target.
        tweens->cancelAll(o);
        const Vec3 at = o.localPosition();
        scene.tick(0.25f);
        EXPECT_EQ(o.localPosition(), at) << "a cancelled tween leaves the object where it is";
        EXPECT_FALSE(completed);
    }
}

// ---- clocks ----

TEST_F(TweenTest, AtTimeScaleZeroScaledTweensFreezeWhileRealTimeTweensAndFadesRun) {
    SceneObject& scaled = scene.create("scaled");
    SceneObject& real = scene.create("real");
    auto& bg = scene.create("bg").add<core::Image>();
    TweenOptions realTime;
    realTime.realTime = true;
    tweens->move(scaled, Vec3(1.0f, 0.0f, 0.0f), 1.0f);
    tweens->move(real, Vec3(1.0f, 0.0f, 0.0f), 1.0f, realTime);
    bg.crossFadeAlpha(0.0f, 1.0f, true);
    // The time scale changes after the tweens were started, so the clock has to be applied frame
    // by frame and not fixed at the start.
    scene.time().timeScale = 0.0f;
    run(0.5f);
    EXPECT_EQ(scaled.localPosition().x, 0.0f);
    EXPECT_NEAR(real.localPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(bg.opacity(), 0.5f, 1e-4f);
    run(0.6f);
    EXPECT_EQ(real.localPosition().x, 1.0f);
    EXPECT_EQ(bg.opacity(), 0.0f);
    scene.time().timeScale = 0.5f;
    // One real second at half speed is 0.5 s of scaled time. The scaled tween had stood at 0 until
    // now, so it reaches x = 0.5; the 1.1 s spent frozen must not count.
    run(1.0f);
    EXPECT_NEAR(scaled.localPosition().x, 0.5f, 1e-4f) << "scaled time runs at half speed";
}

TEST_F(TweenTest, ARealTimeTimelineAdvancesWhileTheTimeScaleIsZero) {
    std::vector<std::string> fired;
    auto& countdown = scene.create("countdown").add<core::Timeline>();
    countdown.realTime = true;
    auto& intro = scene.create("intro").add<core::Timeline>();
    // The handlers capture i by value because they run long after the loop has ended, when a
    // reference to it would dangle.
    for (int i = 1; i <= 3; ++i)
        countdown.addEvent(static_cast<float>(i), [&, i] { fired.push_back("count" + std::to_string(i)); });
    intro.addEvent(0.5f, [&] { fired.push_back("intro"); });
    countdown.play();
    intro.play();
    scene.time().timeScale = 0.0f;
    // 2.5 s passes the events at 1 and 2 but not the one at 3. The other timeline runs on scaled
    // time, so its event at 0.5 s stays pending.
    run(2.5f);
    EXPECT_EQ(fired, (std::vector<std::string>{"count1", "count2"}));
    EXPECT_TRUE(countdown.isPlaying());
    run(1.0f);
    EXPECT_EQ(fired, (std::vector<std::string>{"count1", "count2", "count3"}));
    EXPECT_FALSE(countdown.isPlaying()) << "it stops after its last event";
    EXPECT_EQ(intro.time(), 0.0f);
    scene.time().timeScale = 1.0f;
    run(0.6f);
    EXPECT_EQ(fired.back(), "intro");
    // Playing a stopped timeline starts again from 0. The extra 0.05 s makes sure that summed
    // frame steps really pass the event at 1 s.
    countdown.play();
    run(1.05f);
    EXPECT_EQ(fired.back(), "count1") << "playing again fires the events again";
}

// ---- lifetime and replacement ----

TEST_F(TweenTest, ATweenOfADestroyedObjectIsDroppedAndDoesNotTouchTheObjectInItsSlot) {
    SceneObject& coin = scene.create("coin");
    bool completed = false;
    TweenOptions options;
    options.onComplete = [&] { completed = true; };
    tweens->move(coin, Vec3(0.0f, 5.0f, 0.0f), 1.0f, std::move(options));
    TweenOptions spin;
    spin.loop = LoopMode::Loop;
    tweens->rotateByZ(coin, 360.0f, 1.0f, spin);
    run(0.25f);
    scene.destroy(coin);
    // destroy only takes effect at the end of a frame, so one tick is needed before the count can
    // drop.
    scene.tick(kFrame);
    EXPECT_EQ(tweens->count(), 0u) << "dropped when the object goes, at the end of the frame";
    SceneObject& next = scene.create("next"); // reuses the freed slot
    // The rest of the test means something only if the new object has the old address, hence an
    // assertion that stops here. Only the address of coin is used, not the destroyed object.
    ASSERT_EQ(&next, &coin);
    // The move had 0.75 s left, so a leftover tween would have time to lift the new object to y =
    // 5 and call the handler.
    run(1.0f);
    EXPECT_EQ(next.localPosition(), Vec3(0.0f));
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, ANewTweenOfTheSamePropertyReplacesTheOldOneOtherAxesKeepRunning) {
    SceneObject& window = scene.create("Window");
    window.setLocalPosition(Vec3(-820.0f, 820.0f, 0.0f));
    int slideInDone = 0;
    TweenOptions slideIn;
    slideIn.onComplete = [&] { ++slideInDone; };
    tweens->moveAxis(window, core::Axis::Y, 0.0f, 0.3f, std::move(slideIn));
    tweens->moveAxis(window, core::Axis::X, 0.0f, 0.3f);
    // After 6 of 18 frames both axes have covered a third of the way: y is near 547 and x near
    // -547.
    run(0.1f);
    TweenOptions slideOut;
    slideOut.ease = Ease::InExpo;
    tweens->moveAxis(window, core::Axis::Y, 820.0f, 0.3f, slideOut); // hidden while still coming in
    // Two tweens: the new Y one in place of the old, and the X one still under way.
    EXPECT_EQ(tweens->count(), 2u);
    float previousY = window.localPosition().y;
    // 24 frames are 0.4 s, enough for both 0.3 s tweens to end. The in-expo curve hardly moves at
    // first, so a slide-in that was still running would show up at once as a falling y.
    for (int i = 0; i < 24; ++i) {
        scene.tick(kFrame);
        EXPECT_GE(window.localPosition().y, previousY) << "never pulled back down";
        previousY = window.localPosition().y;
    }
    EXPECT_EQ(window.localPosition(), Vec3(0.0f, 820.0f, 0.0f));
    EXPECT_EQ(slideInDone, 0);
}

TEST_F(TweenTest, ACompletionHandlerCanChainTheNextTween) {
    SceneObject& o = scene.create("o");
    TweenOptions first;
    // The handler starts a tween of the same property while the system is in the middle of
    // finishing the old one. The new tween must survive that cleanup.
    first.onComplete = [&] { tweens->move(o, Vec3(0.0f), 0.5f); };
    tweens->move(o, Vec3(2.0f, 0.0f, 0.0f), 0.5f, std::move(first));
    // The extra frame covers the case where 30 summed steps fall a rounding error short of 0.5 s.
    run(0.5f + kFrame);
    EXPECT_TRUE(tweens->isTweening(o));
    run(0.6f);
    EXPECT_EQ(o.localPosition(), Vec3(0.0f));
    EXPECT_EQ(tweens->count(), 0u);
}

TEST_F(TweenTest, SteadyRunningWithLoopingTweensAllocatesNothing) {
    TweenOptions spin;
    spin.loop = LoopMode::Loop;
    TweenOptions bob;
    bob.loop = LoopMode::PingPong;
    bob.ease = Ease::InOutSine;
    for (int i = 0; i < 50; ++i) {
        SceneObject& coin = scene.create("coin");
        SceneObject& model = scene.create("Coincon", &coin);
        // Rotation and Y position are different properties, so neither tween replaces the other,
        // and 50 models give the 100 tweens counted at the end.
        tweens->rotateByZ(model, 360.0f, 1.0f, spin);
        tweens->moveAxis(model, core::Axis::Y, 0.3f, 0.5f, bob);
    }
    // Buffers may still grow during this warm-up; the heap is measured only after it. The 3 s that
    // follow include several wraps and turns, so restarting a loop must not allocate either.
    run(0.5f);
    const std::size_t before = testsupport::heapAllocations();
    run(3.0f);
    EXPECT_EQ(testsupport::heapAllocations(), before);
    EXPECT_EQ(tweens->count(), 100u);
}

} // namespace
