#include "app/TutorialContent.hpp"

#include <string_view>

#include "app/IntroAnimation.hpp"
#include "app/UiLayout.hpp"
#include "core/anim/AnimParams.hpp"
#include "core/scene/Scene.hpp"
#include "core/ui/Widget.hpp"
#include "flow/openitrotxt.hpp"
#include "game/Vocabulary.hpp"

namespace app {
namespace {

using core::SceneObject;
using core::Vec2;

// The intro's lines, top to bottom. Each starts 100 rises of 15 pixels below its place in the
// column, so all of them rise the whole way and the column stands just under four tenths of the
// screen's height (where a rise would stop).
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
    float y = kColumnTop - kRiseDistance;
    int n = 0;
    for (const std::string_view line : kIntroLines) {
        ui::text(scene, "line" + std::to_string(++n), &load, {ui::kBottom, {0.0f, y}, kLineSize}, kLineFont, line);
        y -= kLineSpacing;
    }
    intro.add<core::AnimParams>();
    intro.add<openitrotxt>().load = &load;
    intro.add<IntroAnimation>();
}

} // namespace

void buildTutorialScreens(core::Scene& scene) { buildIntro(scene); }

} // namespace app
