/*
 * Turns short calls into scene objects that carry a ready-placed widget. Widgets pinned to a point
 * of their parent go through place(), while panel() and backdrop() stretch over the parent through
 * cover(). The more specific builders layer on the general ones: caption() and a button's label
 * are made by text(), images by picture(). The builders return a reference to what they added, so
 * the caller can go on to set the fields they leave alone.
 */
#include "content/UiLayout.hpp"

#include "content/Visuals.hpp"
#include "core/scene/Scene.hpp"
#include "core/ui/Widget.hpp"
#include "flow/Soundmanager.hpp"
#include "game/Vocabulary.hpp"

namespace content::ui {
namespace {

constexpr float kLabelFontSize = 48.0f;
constexpr float kCaptionFontSize = 40.0f;

// Both anchors get the same point, so the size stands on its own and does not stretch with the
// parent. With anchor (0.5, 1) and offset (0, -100) the widget hangs 100 units below the middle of
// the parent's top edge.
template <class W>
W& place(core::Scene& scene, std::string_view name, core::SceneObject* parent, const Place& at, bool active = true) {
    core::SceneObject& o = scene.create(name, parent, core::Vec3(at.offset, 0.0f), active);
    W& widget = o.add<W>();
    widget.anchorMin = widget.anchorMax = at.anchor;
    widget.size = at.size;
    return widget;
}

// With the anchors on opposite corners the size adds to the parent's extent, so zero means exactly
// as large as the parent; it must be set, as a leftover size would spoil the fit.
void cover(core::Widget& widget) {
    widget.anchorMin = core::Vec2(0.0f);
    widget.anchorMax = core::Vec2(1.0f);
    widget.size = core::Vec2(0.0f);
}

} // namespace

core::SceneObject& panel(core::Scene& scene, std::string_view name, core::SceneObject* parent, bool active) {
    core::SceneObject& o = scene.create(name, parent, core::Vec3(0.0f), active);
    cover(o.add<core::Widget>());
    return o;
}

core::SceneObject& box(core::Scene& scene, std::string_view name, core::SceneObject* parent, const Place& at,
                       bool active) {
    return place<core::Widget>(scene, name, parent, at, active).object();
}

core::Text& text(core::Scene& scene, std::string_view name, core::SceneObject* parent, const Place& at, float fontSize,
                 std::string_view initial) {
    core::Text& t = place<core::Text>(scene, name, parent, at);
    t.fontSize = fontSize;
    t.text.assign(initial);
    return t;
}

core::Text& caption(core::Scene& scene, std::string_view name, core::SceneObject* parent, const Place& at,
                    std::string_view words) {
    core::Text& t = text(scene, name, parent, at, kCaptionFontSize, words);
    t.colour = visuals::palette::captionBlue;
    t.raycastTarget = false;
    return t;
}

core::Button& button(core::Scene& scene, std::string_view name, core::SceneObject* parent, const Place& at,
                     std::string_view label, std::function<void()> onClick, bool active) {
    core::Button& b = place<core::Button>(scene, name, parent, at, active);
    // Every button of the screens clicks when pressed.
    b.onClick(Soundmanager::OpenSoundClic);
    // Registered after the click sound, which therefore plays first. An empty function is left out
    // because calling one throws std::bad_function_call.
    if (onClick) b.onClick(std::move(onClick));
    if (!label.empty()) {
        // The label's box is as large as the button and centred on it, and as a child object it
        // shows and hides with the button.
        core::Text& t = text(scene, "label", &b.object(), Place{kCentre, {}, at.size}, kLabelFontSize, label);
        t.raycastTarget = false;
    }
    return b;
}

// A picture that lets presses through to what lies below it.
template <class I>
I& picture(core::Scene& scene, std::string_view name, core::SceneObject* parent, const Place& at,
           const core::Colour& colour) {
    I& i = place<I>(scene, name, parent, at);
    i.colour = colour;
    i.raycastTarget = false;
    return i;
}

// picture() is a template defined in this source, so other sources link against these two plain
// functions instead.
core::Image& image(core::Scene& scene, std::string_view name, core::SceneObject* parent, const Place& at,
                   const core::Colour& colour) {
    return picture<core::Image>(scene, name, parent, at, colour);
}

core::FillImage& fillImage(core::Scene& scene, std::string_view name, core::SceneObject* parent, const Place& at,
                           const core::Colour& colour) {
    return picture<core::FillImage>(scene, name, parent, at, colour);
}

core::Slider& slider(core::Scene& scene, std::string_view name, core::SceneObject* parent, const Place& at) {
    return place<core::Slider>(scene, name, parent, at);
}

// Unlike picture(), this leaves raycastTarget as the image sets it, which is how it stops presses.
core::Image& backdrop(core::Scene& scene, std::string_view name, core::SceneObject* parent, const core::Colour& colour,
                      bool active) {
    core::SceneObject& o = scene.create(name, parent, core::Vec3(0.0f), active);
    core::Image& i = o.add<core::Image>();
    cover(i);
    i.colour = colour;
    return i;
}

} // namespace content::ui
