#pragma once
// Builders for the screens' widgets in the 1080 x 1920 reference frame: each makes one object
// named after the field it is bound to, placed by an anchor in its parent and an offset from it.

#include <functional>
#include <string_view>

#include "core/base/Math.hpp"
#include "core/scene/SceneObject.hpp"
#include "flow/PopupUI.hpp"

namespace core {
class Button;
class FillImage;
class Image;
class Scene;
class SceneObject;
class Slider;
class Text;
class Widget;
} // namespace core

namespace content::ui {

// Where a widget sits: the point of its parent it hangs from (0..1 each way), its offset from that
// point in reference units, and its size.
struct Place {
    core::Vec2 anchor{0.5f, 0.5f};
    core::Vec2 offset{0.0f, 0.0f};
    core::Vec2 size{100.0f, 100.0f};
};

// Common anchors.
inline constexpr core::Vec2 kCentre{0.5f, 0.5f};
inline constexpr core::Vec2 kTop{0.5f, 1.0f};
inline constexpr core::Vec2 kBottom{0.5f, 0.0f};
inline constexpr core::Vec2 kTopLeft{0.0f, 1.0f};
inline constexpr core::Vec2 kTopRight{1.0f, 1.0f};
inline constexpr core::Vec2 kLeft{0.0f, 0.5f};
inline constexpr core::Vec2 kRight{1.0f, 0.5f};

// A panel covering its parent (or the screen), shown or hidden.
core::SceneObject& panel(core::Scene& scene, std::string_view name, core::SceneObject* parent, bool active = true);
// A panel of its own size at a place.
core::SceneObject& box(core::Scene& scene, std::string_view name, core::SceneObject* parent, const Place& place,
                       bool active = true);
core::Text& text(core::Scene& scene, std::string_view name, core::SceneObject* parent, const Place& place,
                 float fontSize, std::string_view initial = {});
// A short word over a number that says what the number is, in the captions' colour; presses pass
// through it.
core::Text& caption(core::Scene& scene, std::string_view name, core::SceneObject* parent, const Place& place,
                    std::string_view words);
// A button with its label as a text child named "label" (none when empty); it plays the click
// sound, then its handler (if any).
core::Button& button(core::Scene& scene, std::string_view name, core::SceneObject* parent, const Place& place,
                     std::string_view label, std::function<void()> onClick, bool active = true);
core::Image& image(core::Scene& scene, std::string_view name, core::SceneObject* parent, const Place& place,
                   const core::Colour& colour);
core::FillImage& fillImage(core::Scene& scene, std::string_view name, core::SceneObject* parent, const Place& place,
                           const core::Colour& colour);
core::Slider& slider(core::Scene& scene, std::string_view name, core::SceneObject* parent, const Place& place);
// A picture covering its parent that takes every press (a dimmed backdrop, the black screen).
core::Image& backdrop(core::Scene& scene, std::string_view name, core::SceneObject* parent, const core::Colour& colour,
                      bool active = true);

// How a popup comes and goes: its kind, its easing and loop, and whether it keeps real time (shown
// while the game is paused).
struct PopupMotion {
    PopupUI::Animation kind = PopupUI::Animation::SLIDEUP;
    core::Ease ease = core::Ease::OutCubic;
    core::LoopMode loop = core::LoopMode::None;
    bool realTime = false;
};
// Makes `object` a popup (or the popup class P, derived from PopupUI) moving as `motion` says over
// its dimmed background (none: nothing fades).
template <class P = PopupUI>
P& popup(core::SceneObject& object, const PopupMotion& motion, core::SceneObject* background) {
    P& p = object.add<P>();
    p.animate = motion.kind;
    p.easeType = motion.ease;
    p.loopType = motion.loop;
    p.realTime = motion.realTime;
    p.bg = background;
    return p;
}

} // namespace content::ui
