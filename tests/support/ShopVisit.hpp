#pragma once
// A player's visit to the shops from the menu, through the pointer, one frame at a time: the
// character shop (the carousel dragged entry by entry, both tabs), the item store (entries unfolded,
// both pages) and the buy-hoverboard popup, each closed again, back in the menu. Buys nothing.
// For the tests and the benchmark that hold a visit after the first to allocating nothing.

#include <cstddef>
#include <string_view>

#include "core/scene/Scene.hpp"
#include "core/ui/Widget.hpp"
#include "core/ui/WidgetSystem.hpp"

namespace testsupport {
namespace shopvisit {

enum class Kind { Tap, Drag, Wait };
struct Step {
    Kind kind;
    std::string_view name;
    float pixels;
    int frames;
};
inline constexpr int kDragFrames = 5;
constexpr Step tap(std::string_view name) { return {Kind::Tap, name, 0.0f, 2}; }
constexpr Step drag(float pixels) { return {Kind::Drag, {}, pixels, kDragFrames + 1}; }
constexpr Step wait(int frames) { return {Kind::Wait, {}, 0.0f, frames}; }
inline constexpr Step kSteps[] = {
    tap("btnshop"),        wait(30), drag(-300.0f),        wait(60), drag(-300.0f),         wait(60),
    tap("nvchinh"),        wait(10), tap("btnboards"),     wait(60), drag(-300.0f),         wait(60),
    tap("btncharacters"),  wait(60), tap("btnbackshop"),   wait(40), tap("upgradebtnshop"), wait(30),
    tap("imgjetpack"),     wait(10), tap("imgHoverboard"), wait(10), tap("btnearn"),        wait(70),
    tap("btnupgrade"),     wait(70), tap("btncloseshop"),  wait(40), tap("btnbuyvan"),      wait(30),
    tap("btnclosebuyvan"), wait(40),
};

} // namespace shopvisit

class ShopVisit {
public:
    explicit ShopVisit(core::Scene& scene) : scene_(scene) {}

    // Feeds this frame's pointer; false once the visit is over.
    bool beforeFrame() {
        if (step_ >= std::size(shopvisit::kSteps)) return false;
        const shopvisit::Step& s = shopvisit::kSteps[step_];
        core::Input& input = scene_.input();
        switch (s.kind) {
        case shopvisit::Kind::Tap:
            if (frame_ == 0) at_ = centreOf(s.name);
            input.setPointer(at_, frame_ == 0);
            break;
        case shopvisit::Kind::Drag: {
            // Pressed in the middle of the carousel, moved over the frames, let go.
            const core::Vec2 from{540.0f, 520.0f};
            const float done = static_cast<float>(frame_) / static_cast<float>(shopvisit::kDragFrames);
            input.setPointer(from + core::Vec2(s.pixels * done, 0.0f), frame_ < shopvisit::kDragFrames);
            break;
        }
        case shopvisit::Kind::Wait: break;
        }
        if (++frame_ >= s.frames) {
            frame_ = 0;
            ++step_;
        }
        return true;
    }

private:
    core::Vec2 centreOf(std::string_view name) const {
        const core::Button* button = core::WidgetSystem::findButton(scene_, name);
        return button ? core::WidgetSystem::screenRect(scene_, *button).centre() : core::Vec2(-1.0f, -1.0f);
    }

    core::Scene& scene_;
    std::size_t step_ = 0;
    int frame_ = 0;
    core::Vec2 at_{0.0f, 0.0f};
};

} // namespace testsupport
