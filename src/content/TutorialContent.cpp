#include "content/TutorialContent.hpp"

#include <string_view>

#include "content/ScreenPictures.hpp"
#include "content/UiContent.hpp"
#include "content/UiLayout.hpp"
#include "content/Visuals.hpp"
#include "core/anim/AnimParams.hpp"
#include "core/scene/Scene.hpp"
#include "core/ui/Widget.hpp"
#include "flow/IntroAnimation.hpp"
#include "flow/UImanager.hpp"
#include "flow/howtoplay.hpp"
#include "flow/openitrotxt.hpp"
#include "game/Vocabulary.hpp"

namespace content {
namespace {

using core::SceneObject;
using core::Vec2;

// The swipe hint: an arrow a fifth of the screen wide; the tutorial places its group in screen
// pixels from the bottom-left corner. Until the first hint places it, it waits off the screen.
constexpr Vec2 kArrowSize{240.0f, 240.0f};
constexpr Vec2 kArrowWaiting = -kArrowSize;

void buildHowToPlay(core::Scene& scene) {
    SceneObject& overlay = ui::panel(scene, "UIHowToPlay", nullptr, false);
    overlay.add<howtoplay>();
    flowui::controller(scene).UIHowToPlay = &overlay;
    // the group only holds the arrow's place: of no size, it draws no card behind it
    SceneObject& group = ui::box(scene, names::stylemuving, &overlay, {Vec2(0.0f), kArrowWaiting, Vec2(0.0f)});
    core::Image& arrow = ui::image(scene, names::img, &group, {ui::kCentre, {}, kArrowSize}, visuals::palette::white);
    arrow.picture = pictures::swipeArrow();
}

// The intro's lines, top to bottom. Each line rises until the point it is measured by reaches four
// tenths of the screen's height, so every line is measured at the same height and draws its own
// row lower down: the point sits a row further above its text for each line. All start together,
// 100 rises of 15 pixels below the column, so they rise the whole way on a phone's screen.
constexpr std::string_view kIntroLines[] = {"THE TRAINS ARE ROLLING IN", "THE OFFICER IS RIGHT BEHIND",
                                            "GRAB THE COINS AND RUN"};
constexpr float kRiseDistance = 100.0f * 15.0f;
constexpr float kColumnTop = core::kReferenceHeight * 0.4f - 8.0f;
constexpr float kLineSpacing = 110.0f;
constexpr Vec2 kLineSize{960.0f, 100.0f};
constexpr float kLineFont = 60.0f;

void buildIntro(core::Scene& scene) {
    SceneObject& intro = ui::panel(scene, "openitrotxt", nullptr);
    SceneObject& load = ui::panel(scene, "load", &intro);
    int n = 0;
    for (const std::string_view line : kIntroLines) {
        core::Text& text = ui::text(scene, "line" + std::to_string(n + 1), &load,
                                    {ui::kBottom, {0.0f, kColumnTop - kRiseDistance}, kLineSize}, kLineFont, line);
        text.pivot.y += static_cast<float>(n++) * kLineSpacing / kLineSize.y;
    }
    intro.add<core::AnimParams>();
    intro.add<openitrotxt>().load = &load;
    intro.add<IntroAnimation>();
}

} // namespace

void registerTutorialStatics() {
    howtoplay::registerStatics();
    howtoplay::registerStateDump();
}

void buildTutorialScreens(core::Scene& scene) {
    buildHowToPlay(scene);
    buildIntro(scene);
}

} // namespace content
