// Widget layout on the screen, click routing through the pointer, and the "ui" dump.

#include <gtest/gtest.h>

#include <string>

#include "core/engine/EngineSystems.hpp"
#include "core/scene/Scene.hpp"
#include "core/ui/Widget.hpp"

namespace {

using core::Button;
using core::Rect;
using core::Scene;
using core::SceneObject;
using core::Vec2;
using core::Vec3;
using core::Widget;
using core::WidgetSystem;

constexpr float kFrame = 1.0f / 60.0f;

// The anchors are fractions of the parent's rect. With equal anchors size is the widget's own
// size; with spread anchors it is added to the stretched span, so -80 across a 1080 wide screen
// gives 1000.
template <class W = Widget>
W& widget(Scene& scene, const char* name, SceneObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 size,
          Vec3 position = Vec3(0.0f), Vec2 pivot = Vec2(0.5f)) {
    SceneObject& o = scene.create(name, parent);
    o.setLocalPosition(position);
    W& w = o.add<W>();
    w.anchorMin = anchorMin;
    w.anchorMax = anchorMax;
    w.size = size;
    w.pivot = pivot;
    return w;
}

struct WidgetTest : ::testing::Test {
    Scene scene;
    void SetUp() override { core::installEngineSystems(scene); }

    // A button that counts its clicks.
    Button& button(const char* name, Vec3 position, Vec2 size, int& clicks, SceneObject* parent = nullptr) {
        Button& b = widget<Button>(scene, name, parent, Vec2(0.5f), Vec2(0.5f), size, position);
        // The handler keeps a reference to the caller's counter, which therefore has to outlive
        // the clicks on this button.
        b.onClick([&clicks] { ++clicks; });
        return b;
    }
    // The pointer is set before the tick so that this frame already sees the change. A tap
    // therefore takes two frames.
    void press(Vec2 at) {
        scene.input().setPointer(at, true);
        scene.tick(kFrame);
    }
    void release(Vec2 at) {
        scene.input().setPointer(at, false);
        scene.tick(kFrame);
    }
    void tap(Vec2 at) {
        press(at);
        release(at);
    }
};

void expectRect(const Rect& r, Vec2 min, Vec2 size) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.size.x, size.x, 1e-3f);
    EXPECT_NEAR(r.size.y, size.y, 1e-3f);
}

TEST_F(WidgetTest, RectsFollowAnchorsPivotsParentsAndScaleToTheScreen) {
    // A stretched panel with a 40-unit margin, a corner button in it, a centred one below the middle
    // and a child icon of a scaled-up button.
    Widget& panel = widget(scene, "panel", nullptr, Vec2(0.0f), Vec2(1.0f), Vec2(-80.0f));
    // Anchor and pivot are both the upper right corner, and y points up. On 1080 by 1920 the panel
    // ends at (1040, 1880); 20 units in and minus the size of 100 by 60 puts the lower left corner
    // at (920, 1800).
    Widget& corner = widget(scene, "corner", &panel.object(), Vec2(1.0f), Vec2(1.0f), Vec2(100.0f, 60.0f),
                            Vec3(-20.0f, -20.0f, 0.0f), Vec2(1.0f));
    Widget& play = widget(scene, "play", nullptr, Vec2(0.5f), Vec2(0.5f), Vec2(200.0f, 100.0f), Vec3(0, -400, 0));
    Widget& big = widget(scene, "big", nullptr, Vec2(0.5f), Vec2(0.5f), Vec2(200.0f), Vec3(0, 600, 0));
    // The scale grows the rect about its pivot and carries over to children: 200 becomes 300 and
    // the icon's 20 becomes 30. Centred at (540, 1560), the rect starts at (390, 1410).
    big.object().setLocalScale(Vec3(1.5f));
    Widget& icon = widget(scene, "icon", &big.object(), Vec2(0.0f), Vec2(0.0f), Vec2(20.0f), Vec3(0), Vec2(0.0f));

    struct Case {
        int width, height;
        Vec2 panelMin, panelSize, cornerMin, playMin, playSize, iconMin;
    };
    const Case cases[] = {
        {1080, 1920, {40, 40}, {1000, 1840}, {920, 1800}, {440, 510}, {200, 100}, {390, 1410}},
        {540, 960, {20, 20}, {500, 920}, {460, 900}, {220, 255}, {100, 50}, {195, 705}},
        // a taller phone: the canvas grows in height, the corner stays in the corner
        {1080, 2400, {40, 40}, {1000, 2320}, {920, 2280}, {440, 750}, {200, 100}, {390, 1650}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        scene.input().setScreenSize(c.width, c.height);
        // The canvas is 1080 units wide on each of these screens, so the width alone sets the
        // scale: 540 pixels give 0.5. On 1080 by 2400 the scale stays 1 and the centre rises to
        // 1200, which moves the play button's lower edge to 1200 - 400 - 50 = 750.
        const float k = static_cast<float>(c.width) / 1080.0f;
        expectRect(WidgetSystem::screenRect(scene, panel), c.panelMin, c.panelSize);
        expectRect(WidgetSystem::screenRect(scene, corner), c.cornerMin, Vec2(100.0f, 60.0f) * k);
        expectRect(WidgetSystem::screenRect(scene, play), c.playMin, c.playSize);
        expectRect(WidgetSystem::screenRect(scene, big), c.iconMin, Vec2(300.0f) * k); // the icon sits in its corner
        expectRect(WidgetSystem::screenRect(scene, icon), c.iconMin, Vec2(30.0f) * k);
    }
}

TEST_F(WidgetTest, APressAndReleaseOnAButtonClicksItOnceAndGameplayStillSeesThePointer) {
    struct Case {
        const char* what;
        Vec2 pressAt, releaseAt;
        bool interactable, active, enabled;
        int clicks;
    };
    // The button covers x 440 to 640 and y 510 to 610, so the first two points are on it and the
    // third is above it.
    const Vec2 on(540.0f, 560.0f), alsoOn(620.0f, 590.0f), off(540.0f, 700.0f);
    const Case cases[] = {
        {"press and release on it", on, on, true, true, true, 1}, {"moved within it", on, alsoOn, true, true, true, 1},
        {"pressed outside", off, on, true, true, true, 0},        {"released outside", on, off, true, true, true, 0},
        {"not interactable", on, on, false, true, true, 0},       {"inactive", on, on, true, false, true, 0},
        {"button switched off", on, on, true, true, false, 0},
    };
    // Stands in for gameplay code and counts the frames in which the pointer goes down.
    struct PointerWatch : core::Behaviour {
        int downs = 0;
        void Update() override { downs += scene().input().pointerDown() ? 1 : 0; }
    };
    auto& watch = scene.create("gameplay").add<PointerWatch>();
    int clicks = 0;
    Button& b = button("btnplay", Vec3(0, -400, 0), Vec2(200.0f, 100.0f), clicks);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks = 0;
        watch.downs = 0;
        // One button serves all the cases, so its three switches are set anew each time and
        // nothing carries over from the case before.
        b.interactable = c.interactable;
        b.object().setActive(c.active);
        b.setEnabled(c.enabled);
        press(c.pressAt);
        release(c.releaseAt);
        // A further frame would reveal a late or repeated click, or a press reported for more than
        // one frame.
        scene.tick(kFrame);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(watch.downs, 1) << "the press is not consumed";
    }
    // press and release fed before one frame: a tap within a frame
    b.interactable = true;
    b.object().setActive(true);
    b.setEnabled(true);
    clicks = 0;
    // The pointer is already up again when the frame runs, so looking only at its current state
    // would miss the tap. The input has to remember the press.
    scene.input().setPointer(on, true);
    scene.input().setPointer(on, false);
    scene.tick(kFrame);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, TheTopmostWidgetUnderThePointerTakesThePress) {
    int menuClicks = 0, popupClicks = 0;
    button("btnplay", Vec3(0, -400, 0), Vec2(300.0f, 150.0f), menuClicks);
    // A popup after the menu: a dimmed full-screen background and a close button over btnplay.
    SceneObject& popup = scene.create("popup");
    auto& bg = widget<core::Image>(scene, "bg", &popup, Vec2(0.0f), Vec2(1.0f), Vec2(0.0f));
    button("btnclose", Vec3(0, -400, 0), Vec2(100.0f, 100.0f), popupClicks, &popup);
    // The label is created last and covers the screen as well, but the close button below it must
    // still get its tap.
    auto& label = widget<core::Text>(scene, "label", &popup, Vec2(0.0f), Vec2(1.0f), Vec2(0.0f));
    label.text = "Settings";

    tap(Vec2(540.0f, 560.0f)); // on both buttons: the later one wins
    EXPECT_EQ(popupClicks, 1);
    // The close button spans x 490 to 590 and btnplay 390 to 690, so x = 420 lies on btnplay
    // alone.
    tap(Vec2(420.0f, 560.0f)); // on btnplay only, but under the popup's background
    EXPECT_EQ(menuClicks, 0);
    EXPECT_EQ(WidgetSystem::findButton(scene, "btnplay"), nullptr) << "covered";

    bg.raycastTarget = false; // a purely decorative background lets presses through
    tap(Vec2(420.0f, 560.0f));
    EXPECT_EQ(menuClicks, 1);

    // Switching off the parent takes its children out of the way too, so the spot that hit the
    // close button before now reaches btnplay.
    popup.setActive(false);
    tap(Vec2(540.0f, 560.0f));
    EXPECT_EQ(menuClicks, 2);
    EXPECT_EQ(popupClicks, 1);
}

TEST_F(WidgetTest, APressOnAButtonsPictureOrCaptionClicksTheButton) {
    int clicks = 0;
    // The button covers x 390 to 690 and y 900 to 1020, the badge 360 to 420 and 870 to 930. The
    // tap at (370, 880) is on the badge only, so it has to be passed up to the parent button.
    Button& b = button("btnshop", Vec3(0), Vec2(300.0f, 120.0f), clicks);
    // a badge centred on the button's lower left corner (390, 900), sticking out of it
    widget<core::Image>(scene, "badge", &b.object(), Vec2(0.0f), Vec2(0.0f), Vec2(60.0f));
    widget<core::Text>(scene, "caption", &b.object(), Vec2(0.0f), Vec2(1.0f), Vec2(0.0f)).text = "Shop";
    tap(Vec2(370.0f, 880.0f)); // on the badge, outside the button's own rect
    EXPECT_EQ(clicks, 1);
    tap(Vec2(600.0f, 960.0f)); // on the caption
    EXPECT_EQ(clicks, 2);
    tap(Vec2(350.0f, 960.0f)); // beside both
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetTest, FindButtonGivesTheVisibleInteractableButtonOfThatNameAndItsCentreClicksIt) {
    int hiddenClicks = 0, shownClicks = 0, lockedClicks = 0;
    // The hidden button is created first, so a lookup that simply returned the first match by name
    // would give the wrong one.
    Button& hidden = button("savemekeybtn", Vec3(0, 300, 0), Vec2(200.0f), hiddenClicks);
    hidden.object().setActive(false);
    Button& shown = button("savemekeybtn", Vec3(0, -300, 0), Vec2(200.0f), shownClicks);
    button("locked", Vec3(0), Vec2(200.0f), lockedClicks).interactable = false;
    // Its centre is at x = 540 + 2000 = 2540, far beyond the 1080 wide screen.
    button("offscreen", Vec3(2000, 0, 0), Vec2(200.0f), lockedClicks);

    EXPECT_EQ(WidgetSystem::findButton(scene, "savemekeybtn"), &shown);
    EXPECT_EQ(WidgetSystem::findButton(scene, "locked"), nullptr);
    EXPECT_EQ(WidgetSystem::findButton(scene, "offscreen"), nullptr);
    EXPECT_EQ(WidgetSystem::findButton(scene, "nosuchbutton"), nullptr);

    // At half size the button's centre moves from (540, 660) to (270, 330). The tap lands only if
    // the rect and the hit test both use the new screen size.
    scene.input().setScreenSize(540, 960);
    tap(WidgetSystem::screenRect(scene, *WidgetSystem::findButton(scene, "savemekeybtn")).centre());
    EXPECT_EQ(shownClicks, 1);
    EXPECT_EQ(hiddenClicks, 0);
}

TEST_F(WidgetTest, AHandlerThatChangesTheHandlersAffectsOnlyLaterClicks) {
    Button& b = scene.create("once").add<Button>();
    int clicks = 0;
    // The first click still runs both original handlers, 1 + 1 = 2, and not the one added
    // meanwhile. The second runs only the new one, 2 + 10 = 12. The first handler also uses its
    // captures after removing itself, so click has to keep it alive until it returns.
    b.onClick([&] {
        ++clicks;
        b.removeAllClickHandlers();
        b.onClick([&] { clicks += 10; });
    });
    b.onClick([&] { ++clicks; });
    b.click();
    EXPECT_EQ(clicks, 2);
    b.click();
    EXPECT_EQ(clicks, 12);
}

TEST_F(WidgetTest, TheUiDumpListsEveryWidgetByNameWithItsState) {
    SceneObject& hud = scene.create("panelcoin");
    hud.add<Widget>();
    widget<core::Text>(scene, "yourcoinmuvingnow", &hud, Vec2(0.5f), Vec2(0.5f), Vec2(100.0f)).text = "00012";
    auto& bar = widget<core::Slider>(scene, "timeriteamhut", &hud, Vec2(0.5f), Vec2(0.5f), Vec2(100.0f));
    bar.setMaxValue(130.0f);
    bar.setValue(150.0f); // clamped to the maximum
    // Lowering the maximum clamps the value again: 150 became 130 when it was set and becomes 100
    // here.
    bar.setMaxValue(100.0f);
    auto& ring = widget<core::FillImage>(scene, "testmslider", nullptr, Vec2(0.5f), Vec2(0.5f), Vec2(100.0f));
    // A negative fill amount is clamped to 0, which is the value expected in the dump.
    ring.setFillAmount(-0.2f);
    auto& bg = widget<core::Image>(scene, "bg", nullptr, Vec2(0.0f), Vec2(1.0f), Vec2(0.0f));
    bg.setOpacity(0.25f);
    widget<core::Scrollbar>(scene, "scrollbar", nullptr, Vec2(0.5f), Vec2(0.5f), Vec2(100.0f)).setValue(0.5f);
    Button& play = widget<Button>(scene, "btnplay", nullptr, Vec2(0.5f), Vec2(0.5f), Vec2(100.0f));
    play.interactable = false;
    // The two buttons differ in both active and interactable, so the expected entry shows which
    // one was dumped.
    SceneObject& other = scene.create("btnplay"); // a second object of that name: the first one counts
    other.add<Button>();
    other.setActive(false);
    scene.create("notawidget");
    // Only the parent is switched off, yet its children are expected as inactive too: the dump
    // reports the effective state, not the object's own switch.
    hud.setActive(false);

    // The comparison is exact, so an extra key or entry fails as well, and the plain object must
    // not appear. The fractions 0.25 and 0.5 are exact in binary, so turning floats into JSON
    // numbers doesn't disturb them.
    const nlohmann::json expected = {
        {"panelcoin", {{"active", false}, {"enabled", true}}},
        {"yourcoinmuvingnow", {{"active", false}, {"enabled", true}, {"text", "00012"}}},
        {"timeriteamhut", {{"active", false}, {"enabled", true}, {"value", 100.0}, {"min", 0.0}, {"max", 100.0}}},
        {"testmslider", {{"active", true}, {"enabled", true}, {"opacity", 1.0}, {"value", 0.0}}},
        {"bg", {{"active", true}, {"enabled", true}, {"opacity", 0.25}}},
        {"scrollbar", {{"active", true}, {"enabled", true}, {"value", 0.5}}},
        {"btnplay", {{"active", true}, {"enabled", true}, {"interactable", false}}},
    };
    EXPECT_EQ(WidgetSystem::dumpUi(scene), expected);
}

} // namespace
