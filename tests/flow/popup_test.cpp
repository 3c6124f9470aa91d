// How popups come and go: each kind of show animation from its start point to its end point in its
// time (half way at half time on a linear curve), the close of each kind ending hidden or
// destroyed with the coin-and-key bar let go, the popups of a paused game keeping real time, and
// the settings popup, which animates only at the game's full pace.

#include <gtest/gtest.h>

#include <cmath>

#include "core/anim/TweenSystem.hpp"
#include "core/engine/EngineSystems.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/Statics.hpp"
#include "core/services/SavedStore.hpp"
#include "core/ui/Widget.hpp"
#include "economy/MyNewJson.hpp"
#include "economy/managerdata.hpp"
#include "flow/PopupUI.hpp"
#include "flow/SettingsPopUp.hpp"
#include "game/Vocabulary.hpp"

namespace {

using Kind = PopupUI::Animation;
using core::SceneObject;
using core::Vec3;

// Builds small popups by hand in a bare scene and steps that scene in fixed frames, so positions,
// angles and opacity can be compared with known numbers. A test asks the fixture for a popup that
// is still inactive, sets its fields and then activates it, which starts the show; a close or hide
// is followed frame by frame to its end. Show and close both depend on the engine systems
// installed in the set-up. Durations are counted in frames, so checks sit at the start, half way,
// at the end or one frame past the end of an animation.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSlideFrames = 18; // 0.3 s
constexpr float kNear = 1e-3f;

struct PopupTest : ::testing::Test {
    core::Scene scene;
    SceneObject* bar = nullptr;

    // Statics outlive a single test, so they are reset first, before the two classes register
    // theirs. The engine systems go in before the first object is created.
    void SetUp() override {
        core::Statics::resetAll();
        MyNewJson::registerStatics();
        managerdata::registerStatics();
        core::installEngineSystems(scene);
        // The coin-and-key bar, shown, which a closing popup lets go.
        bar = &scene.create("coinkeybar");
        bar->add<core::Widget>();
        // The popup code finds the bar through this manager field, so a stand-alone object is
        // enough to watch a close switch it off.
        scene.create("MyNewJson").add<MyNewJson>().GameUimanager.CoinKeyBar = bar;
    }

    // A popup of `kind` (linear, no loop) over a background image, with or without a window.
    template <class P = PopupUI> P& makePopup(Kind kind, bool withWindow) {
        // Created inactive on purpose: activation starts the show, so the caller must set mMove,
        // mtime, loopType and the like before calling setActive(true).
        SceneObject& o = scene.create("popup", nullptr, Vec3(0.0f), false);
        o.add<core::Widget>();
        P& p = o.add<P>();
        p.animate = kind;
        SceneObject& dim = scene.create("bg", &o);
        dim.add<core::Image>();
        p.bg = &dim;
        // Whether this child exists decides what moves: with a window the window slides or tilts,
        // without one the popup object itself does.
        if (withWindow) scene.create(names::Window, &o).add<core::Widget>();
        return p;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.tick(kFrame);
    }
    // Dereferences the child unchecked, so call it only on a popup made with a window.
    static SceneObject& windowOf(PopupUI& p) { return *p.object().child(names::Window); }
    static float opacity(const PopupUI& p) { return p.bg->get<core::Image>()->opacity(); }
    static float turn(const SceneObject& o) { return core::eulerDegreesFromQuat(o.localRotation()).z; }
};

// Only the drop of the popup itself takes its ends from mMove and moveto (600 to 100). The other
// five cases get the same two values and must ignore them, running from 820 or -820 to 0.
TEST_F(PopupTest, EachKindMovesFromItsStartToItsEndInItsTime) {
    // What moves (the window, or the popup itself), which coordinate, from where to where; whether
    // the background fades in.
    enum class Moved { WindowY, WindowX, OwnY, OwnX };
    struct Case {
        const char* what;
        Kind kind;
        bool withWindow;
        Moved moved;
        float from, to;
        bool fades;
    } cases[] = {
        {"rise of a window", Kind::SLIDEUP, true, Moved::WindowY, -820.0f, 0.0f, true},
        {"rise of the popup", Kind::SLIDEUP, false, Moved::OwnY, -820.0f, 0.0f, false},
        {"drop of a window", Kind::SLIDEDOWN, true, Moved::WindowY, 820.0f, 0.0f, true},
        {"drop of the popup, to its own end", Kind::SLIDEDOWN, false, Moved::OwnY, 600.0f, 100.0f, false},
        {"slide of a window", Kind::SLIDELEFT, true, Moved::WindowX, 820.0f, 0.0f, true},
        {"slide of the popup", Kind::SLIDELEFT, false, Moved::OwnX, 820.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PopupUI& p = makePopup(c.kind, c.withWindow);
        p.mMove = 600.0f;
        p.moveto = 100.0f;
        SceneObject& moving = c.withWindow ? windowOf(p) : p.object();
        const bool acrossX = c.moved == Moved::WindowX || c.moved == Moved::OwnX;
        auto at = [&] { return moving.localPosition()[acrossX ? 0 : 1]; };
        p.object().setActive(true);
        // Read before any frame has run: activation itself must put the object at its start point,
        // or it would flash at its resting place first.
        EXPECT_FLOAT_EQ(at(), c.from);
        if (c.fades) {
            EXPECT_EQ(opacity(p), 0.0f);
        }
        // Nine of the 18 frames. A linear rise from -820 must be near -410 here, and the popup's
        // own drop from 600 to 100 near 350.
        frames(kSlideFrames / 2);
        if (c.kind != Kind::SLIDELEFT) {
            EXPECT_NEAR(at(), (c.from + c.to) * 0.5f, 1.0f) << "half way at half time";
        } else {
            // The slide from the right eases out although the popup's curve is linear: at half
            // time less than 82 of its 820 units may remain.
            EXPECT_LT(std::fabs(at() - c.to), std::fabs(c.from - c.to) * 0.1f) << "fast start, slow end";
        }
        frames(kSlideFrames / 2);
        EXPECT_FLOAT_EQ(at(), c.to);
        // Checked in every case, so a background that was not faded must be fully opaque at the
        // end as well.
        EXPECT_NEAR(opacity(p), 1.0f, kNear);
        scene.destroy(p.object());
        frames(1);
    }
}

TEST_F(PopupTest, TheNudgeFadeAndRotationTurnGrowOrFadeAsTheySay) {
    PopupUI& nudged = makePopup(Kind::TAPTOPLAY, true);
    nudged.mMove = 40.0f;
    // Half a second is 30 frames, so the tilt is read at frame 15 (1.5 degrees) and again at frame
    // 30, when it is complete.
    nudged.mtime = 0.5f;
    nudged.object().setActive(true);
    EXPECT_FLOAT_EQ(windowOf(nudged).localPosition().x, 40.0f);
    frames(15);
    EXPECT_NEAR(turn(windowOf(nudged)), 1.5f, 0.05f) << "half the tilt in half of mtime";
    frames(15);
    EXPECT_NEAR(turn(windowOf(nudged)), PopupUI::kWindowTilt, kNear);

    // Without a window the same kind tilts and grows the popup itself, with a tilt and growth of
    // its own, both complete after mtime.
    PopupUI& wobbling = makePopup(Kind::TAPTOPLAY, false);
    wobbling.mtime = 0.5f;
    wobbling.object().setActive(true);
    frames(30);
    EXPECT_NEAR(turn(wobbling.object()), PopupUI::kOwnTilt, kNear);
    EXPECT_NEAR(wobbling.object().localScale().x, PopupUI::kOwnGrowth, kNear);
    EXPECT_NEAR(wobbling.object().localScale().y, PopupUI::kOwnGrowth, kNear);

    PopupUI& faded = makePopup(Kind::FADEIN, true);
    faded.object().setActive(true);
    EXPECT_TRUE(windowOf(faded).activeSelf()) << "the window is there at once";
    frames(kSlideFrames / 2);
    EXPECT_NEAR(opacity(faded), 0.5f, 0.03f);
    frames(kSlideFrames / 2);
    EXPECT_NEAR(opacity(faded), 1.0f, kNear);
    EXPECT_EQ(windowOf(faded).localPosition(), Vec3(0.0f)) << "nothing moves";

    PopupUI& turning = makePopup(Kind::ROTATION, false);
    // The turn takes one second rather than the 0.3 s of a slide: 80 degrees are 40 after 30
    // frames and 80 after 60.
    turning.speedrotation = 80.0f;
    turning.object().setActive(true);
    frames(30);
    EXPECT_NEAR(turn(turning.object()), 40.0f, 0.5f) << "half the degrees in half a second";
    frames(30);
    EXPECT_NEAR(turn(turning.object()), 80.0f, kNear);
}

TEST_F(PopupTest, ASlideFromTheRightStandsStillWhenTheSceneSaysSo) {
    // The store is opened before managerdata is added and closed at the end of the test, because
    // it is a shared instance that would otherwise stay open for later tests.
    core::SavedStore::openInMemoryInstance();
    auto& data = scene.create("managerdata").add<managerdata>();
    data.timescale = true;
    PopupUI& p = makePopup(Kind::SLIDELEFT, true);
    p.object().setActive(true);
    // Looks at frames 0, 9 and 18, the start, middle and end of a normal slide. The window must
    // rest at 0 with no tween on it, instead of starting at 820.
    for (int frame = 0; frame <= kSlideFrames; frame += kSlideFrames / 2) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(windowOf(p).localPosition(), Vec3(0.0f));
        EXPECT_FALSE(core::TweenSystem::of(scene).isTweening(windowOf(p)));
        frames(kSlideFrames / 2);
    }
    core::SavedStore::closeInstance();
}

TEST_F(PopupTest, EveryCloseEndsHiddenOrDestroyedAndLetsTheBarGo) {
    struct Case {
        const char* what;
        Kind kind;
        bool withWindow, destroyOnClose;
    } cases[] = {
        {"a rise with a window", Kind::SLIDEUP, true, false},
        {"a fade", Kind::FADEIN, true, false},
        {"a drop with a window", Kind::SLIDEDOWN, true, false},
        {"a drop of the popup itself", Kind::SLIDEDOWN, false, false},
        {"a rise destroyed on close", Kind::SLIDEUP, true, true},
        {"a drop destroyed on close", Kind::SLIDEDOWN, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Closing the previous case's popup switched the bar off, so it is shown again for each
        // case.
        bar->setActive(true);
        PopupUI& p = makePopup(c.kind, c.withWindow);
        p.destroyOnClose = c.destroyOnClose;
        p.moveY = 700.0f;
        // A reference that turns false once the object is destroyed; p cannot tell, and must not
        // be used after that.
        const core::ObjectRef popup = &p.object();
        p.object().setActive(true);
        frames(kSlideFrames + 1);
        PopupUI::close(popup);
        SceneObject& moving = c.withWindow ? windowOf(p) : p.object();
        if (c.kind != Kind::SLIDEDOWN) {
            EXPECT_FALSE(windowOf(p).activeSelf()) << "the window goes at once";
        }
        // Frame 17 of 18: the popup must still exist and be active. The two frames after these
        // bring the count to 19, one past the end.
        frames(kSlideFrames - 1);
        ASSERT_TRUE(popup) << "still there until its close is over";
        EXPECT_TRUE(p.object().activeSelf());
        frames(2);
        if (c.destroyOnClose) {
            EXPECT_FALSE(popup);
            // Here p and moving refer to a destroyed object, so the remaining checks are for the
            // hidden cases.
            continue;
        }
        ASSERT_TRUE(popup);
        EXPECT_FALSE(popup->activeSelf());
        EXPECT_FALSE(bar->activeSelf()) << "the coin-and-key bar goes with it";
        if (c.kind == Kind::SLIDEDOWN) {
            EXPECT_NEAR(moving.localPosition().y, 700.0f, kNear) << "slid back up";
        } else {
            EXPECT_NEAR(opacity(p), 0.0f, kNear) << "the background faded out";
        }
        scene.destroy(*popup.get());
        frames(1);
    }
}

// The plain object has no PopupUI, so close has no animation to play and hides it within the call,
// without a frame passing.
TEST_F(PopupTest, APopupWithoutAnimationOrOffTheScreenIsSimplyHidden) {
    SceneObject& plain = scene.create("plain");
    plain.add<core::Widget>();
    PopupUI::close(&plain);
    EXPECT_FALSE(plain.activeSelf());
    PopupUI::close(core::ObjectRef()); // nothing to close: nothing happens
}

TEST_F(PopupTest, APausedGameFreezesAScaledPopupButNotOneInRealTime) {
    scene.time().timeScale = 0.0f;
    PopupUI& scaled = makePopup(Kind::SLIDEUP, true);
    PopupUI& real = makePopup(Kind::SLIDEUP, true);
    real.realTime = true;
    scaled.object().setActive(true);
    real.object().setActive(true);
    frames(kSlideFrames);
    // With no game time passing the scaled popup stays at its start point, where activation put
    // it. The real-time one finishes its rise in the same 18 frames, and its close below runs in
    // real time too.
    EXPECT_FLOAT_EQ(windowOf(scaled).localPosition().y, -820.0f);
    EXPECT_FLOAT_EQ(windowOf(real).localPosition().y, 0.0f);
    PopupUI::close(&real.object());
    frames(kSlideFrames + 1);
    EXPECT_FALSE(real.object().activeSelf());
}

TEST_F(PopupTest, ThePlainerShowAlwaysEasesOutAndOnlyFadesBehindAWindow) {
    PopupUI& own = makePopup(Kind::SLIDEDOWN, false);
    own.mMove = 123.0f; // not used by the plainer show: it drops from moveY to 0
    own.loopType = core::LoopMode::PingPong;
    own.bg->get<core::Image>()->setOpacity(1.0f);
    own.object().setActive(true);
    frames(kSlideFrames + 1);
    // Started by hand after the activation show has had its 18 frames, so what follows is the work
    // of ShowPopup.
    own.startRoutine(own.ShowPopup());
    EXPECT_FLOAT_EQ(own.object().localPosition().y, 820.0f);
    EXPECT_EQ(opacity(own), 1.0f) << "no window: no fade";
    frames(3);
    // A linear drop would still be near 683 after 3 of 18 frames; below 410 means more than half
    // the way is done.
    EXPECT_LT(own.object().localPosition().y, 410.0f) << "fast start";
    // Frame 21 in all: a ping-pong show would already be on its way back up, so exactly 0 means
    // loopType was ignored.
    frames(kSlideFrames);
    EXPECT_FLOAT_EQ(own.object().localPosition().y, 0.0f) << "and it stays: no loop";
}

TEST_F(PopupTest, TheSettingsPopupAnimatesOnlyAtTheGamesFullPace) {
    SettingsPopUp& popup = makePopup<SettingsPopUp>(Kind::SLIDEDOWN, true);
    SceneObject& window = windowOf(popup);
    // One popup goes through both paces and then full pace, so each hide must leave it fit to be
    // shown again.
    for (const float pace : {0.6f, 0.0f}) {
        SCOPED_TRACE(pace);
        scene.time().timeScale = pace;
        popup.object().setActive(true);
        EXPECT_TRUE(window.activeSelf());
        EXPECT_EQ(window.localPosition(), Vec3(0.0f)) << "there at once";
        EXPECT_FALSE(core::TweenSystem::of(scene).isTweening(window));
        popup.hideUi();
        EXPECT_FALSE(popup.object().activeSelf()) << "and gone at once";
    }
    scene.time().timeScale = 1.0f;
    popup.object().setActive(true);
    // At full pace the window starts from 820 again, even though the earlier shows left it resting
    // at 0.
    EXPECT_FLOAT_EQ(window.localPosition().y, 820.0f) << "dropping in";
    frames(kSlideFrames);
    popup.hideUi();
    EXPECT_TRUE(popup.object().activeSelf()) << "sliding out";
    frames(kSlideFrames + 1);
    EXPECT_FALSE(popup.object().activeSelf());
}

} // namespace
