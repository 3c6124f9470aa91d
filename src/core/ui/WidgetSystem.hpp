#pragma once
// Routes pointer clicks to buttons right after the frame's input, and answers layout questions for
// the scenario harness and the front ends (see Widget.hpp for the layout and click rules).

#include <string_view>

#include <nlohmann/json.hpp>

#include "core/base/Rect.hpp"
#include "core/scene/Input.hpp"
#include "core/scene/Scene.hpp"

namespace core {

class Button;
class Widget;

class WidgetSystem final : public FrameSystem {
public:
    void afterInput(Scene& scene) override;

    // A distance in screen pixels as reference units (0 for a screen of no size).
    static Vec2 toReference(const Input& input, Vec2 pixels);
    // The widget's object's rect on the screen, in pixels with the origin at the bottom-left.
    static Rect screenRect(const Scene& scene, const Widget& widget);
    // The active, interactable button a press at this screen point reaches, if any.
    static Button* buttonAt(const Scene& scene, Vec2 screenPoint);
    // The button of that object name that a press at its centre reaches: active, interactable,
    // on the screen and not covered. Null if there is none.
    static Button* findButton(const Scene& scene, std::string_view name);
    // The state dump's "ui" section: every widget object by name (the first in scene order when
    // names repeat) with "active" (in the hierarchy) and its widgets' fields.
    static nlohmann::json dumpUi(Scene& scene);

private:
    Vec2 pressPosition_{0.0f, 0.0f};
    bool pressed_ = false;
};

} // namespace core
