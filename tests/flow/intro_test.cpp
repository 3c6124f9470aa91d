// The intro text: its lines rise into a column, stand, slide away once, and the intro hides. The
// intro's yard: in view in the menu and the run's first steps, hidden once the camera has left it.

#include <string>

#include "content/IntroContent.hpp"
#include "core/anim/AnimParams.hpp"
#include "core/ui/Widget.hpp"
#include "flow/FlowScene.hpp"
#include "flow/IntroAnimation.hpp"
#include "flow/openitrotxt.hpp"

namespace {

using core::Vec2;

// The intro's lines, in screen pixels.
struct IntroTest : flowtest::FlowScene {
    Vec2 line(int n) { return screenCentre("line" + std::to_string(n)); }
    Vec2 screenCentre(const std::string& name) {
        return core::WidgetSystem::screenRect(scene(), *object(name).get<core::Widget>()).centre();
    }
    bool leaving() { return object("openitrotxt").get<core::AnimParams>()->getBool("exir"); }
};

TEST_F(IntroTest, LinesRiseIntoAColumnStandThenSlideAwayOnceAndTheIntroHides) {
    EXPECT_EQ(object("openitrotxt").get<openitrotxt>()->text.size(), 3u);
    realSeconds(2.0f); // every line has made its 100 rises of 15 pixels
    for (int n = 1; n <= 3; ++n) {
        EXPECT_NEAR(line(n).y, 760.0f - 110.0f * static_cast<float>(n - 1), 0.01f) << n;
        EXPECT_NEAR(line(n).x, 540.0f, 0.01f) << n;
    }
    realSeconds(1.0f); // standing
    EXPECT_NEAR(line(1).x, 540.0f, 0.01f);
    EXPECT_FALSE(leaving());
    realSeconds(1.0f);
    EXPECT_TRUE(leaving());
    EXPECT_LT(line(1).x, 540.0f);
    realSeconds(2.5f);
    for (int n = 1; n <= 3; ++n) // 100 slides of 10 pixels, once each
        EXPECT_NEAR(line(n).x, 540.0f - 1000.0f, 0.01f) << n;
    EXPECT_FALSE(shown("openitrotxt"));
}

TEST_F(IntroTest, ASingleLineAboveTheMarkStopsRisingAtOnceAndStillLeaves) {
    // One line that starts just under four tenths of the screen: it rises until it passes 768.
    core::SceneObject* intro = nullptr;
    scene().build([&] {
        intro = &scene().create("intro1");
        core::SceneObject& load = scene().create("load1", intro);
        core::SceneObject& text = scene().create("only", &load, core::Vec3(0.0f, 730.0f, 0.0f));
        auto& t = text.add<core::Text>();
        t.anchorMin = t.anchorMax = Vec2(0.5f, 0.0f);
        intro->add<core::AnimParams>();
        intro->add<openitrotxt>().load = &load;
        intro->add<IntroAnimation>();
    });
    frames(30);
    EXPECT_NEAR(screenCentre("only").y, 775.0f, 0.01f); // 730 + 3 x 15: the first height past 768
    frames(100);
    EXPECT_TRUE(intro->get<core::AnimParams>()->getBool("exir"));
    frames(120);
    EXPECT_NEAR(screenCentre("only").x, 540.0f - 1000.0f, 0.01f);
    EXPECT_FALSE(intro->activeInHierarchy());
}

TEST_F(IntroTest, TheYardStaysInViewUntilTheCameraHasLeftItBehindThenHides) {
    const core::SceneObject& camera = object("Perencamera");
    ASSERT_TRUE(until([&] { return shown("btnplay"); }));
    EXPECT_TRUE(shown("mapitroativer")) << "the menu looks at it";
    startRun();
    while (camera.position().z <= content::kIntroSceneryEndZ) {
        ASSERT_TRUE(shown("mapitroativer")) << "hidden with the camera at z " << camera.position().z;
        frames(1);
        ASSERT_LT(scene().time().frame, 3600) << "the camera never got past the yard";
    }
    frames(1);
    EXPECT_FALSE(shown("mapitroativer"));
}

} // namespace
