#include "core/ui/WidgetSystem.hpp"

#include <algorithm>
#include <cmath>

#include "core/ui/Widget.hpp"

namespace core {
namespace {

// Where a widget's rect lies: screen point = origin + scale * local point, the local frame having
// the widget's pivot at (0, 0).
struct Placement {
    Vec2 origin;
    Vec2 scale;
    Rect local;
};

// Screen pixels per reference unit (0 for a screen of no size).
float canvasScale(const Input& input) {
    const Vec2 screen(static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight()));
    if (screen.x <= 0.0f || screen.y <= 0.0f) return 0.0f;
    return std::min(screen.x / kReferenceWidth, screen.y / kReferenceHeight);
}

// The canvas covers the screen. It scales the reference frame uniformly by the factor that fits
// it on the screen; on a screen of another shape the canvas grows along the longer side, so
// widgets anchored to an edge stay on that edge.
Placement canvasPlacement(const Input& input) {
    const float factor = canvasScale(input);
    if (factor <= 0.0f) return {Vec2(0.0f), Vec2(0.0f), Rect{Vec2(0.0f), Vec2(0.0f)}};
    const Vec2 screen(static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight()));
    return {Vec2(0.0f), Vec2(factor), Rect{Vec2(0.0f), screen / factor}};
}

// The widgets among the object's behaviours, in their order.
template <class Visit> void forEachWidget(const SceneObject& object, Visit&& visit) {
    for (const auto& b : object.behaviours())
        if (b->laysOutRect()) visit(static_cast<const Widget&>(*b));
}

// The widget whose rect is this object's rect: its first.
const Widget* rectOwner(const SceneObject& object) {
    for (const auto& b : object.behaviours())
        if (b->laysOutRect()) return static_cast<const Widget*>(b.get());
    return nullptr;
}

const Widget* parentWidget(const SceneObject& object) {
    for (const SceneObject* o = object.parent(); o; o = o->parent())
        if (const Widget* w = rectOwner(*o)) return w;
    return nullptr;
}

Placement placementOf(const Widget& widget, const Input& input) {
    const SceneObject& object = widget.object();
    const Widget* parent = parentWidget(object);
    const Placement outer = parent ? placementOf(*parent, input) : canvasPlacement(input);
    const Vec2 boxMin = outer.local.min + widget.anchorMin * outer.local.size;
    const Vec2 boxMax = outer.local.min + widget.anchorMax * outer.local.size;
    const Vec2 size = boxMax - boxMin + widget.size;
    const Vec2 pivotAt = glm::mix(boxMin, boxMax, widget.pivot) + Vec2(object.localPosition());
    return {outer.origin + outer.scale * pivotAt, outer.scale * Vec2(object.localScale()),
            Rect{-widget.pivot * size, size}};
}

Rect onScreen(const Placement& p) {
    const Vec2 a = p.origin + p.scale * p.local.min;
    const Vec2 b = p.origin + p.scale * p.local.max();
    return Rect{glm::min(a, b), glm::abs(b - a)};
}

bool takesPresses(const SceneObject& object) {
    bool takes = false;
    forEachWidget(object, [&takes](const Widget& w) { takes = takes || (w.raycastTarget && w.isActiveAndEnabled()); });
    return takes;
}

// The topmost object under the point that takes presses: the last in scene order, since later
// siblings and children are drawn over what comes before them.
const SceneObject* topmostAt(const SceneObject& object, const Input& input, Vec2 point, const SceneObject* found) {
    if (!object.activeInHierarchy()) return found;
    if (const Widget* w = rectOwner(object);
        w && takesPresses(object) && onScreen(placementOf(*w, input)).contains(point))
        found = &object;
    for (const SceneObject* child : object.children())
        found = topmostAt(*child, input, point, found);
    return found;
}

bool onTheScreen(const Input& input, Vec2 point) {
    return Rect{Vec2(0.0f), Vec2(static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight()))}
        .contains(point);
}

} // namespace

Vec2 WidgetSystem::toReference(const Input& input, Vec2 pixels) {
    const float factor = canvasScale(input);
    return factor > 0.0f ? pixels / factor : Vec2(0.0f);
}

void WidgetSystem::afterInput(Scene& scene) {
    const Input& input = scene.input();
    if (input.pointerDown()) {
        pressPosition_ = input.pointerPressPosition();
        pressed_ = true;
    }
    if (!input.pointerUp() || !pressed_) return;
    pressed_ = false;
    Button* pressedOn = buttonAt(scene, pressPosition_);
    if (pressedOn && pressedOn == buttonAt(scene, input.pointerPosition())) pressedOn->click();
}

Rect WidgetSystem::screenRect(const Scene& scene, const Widget& widget) {
    const Widget* owner = rectOwner(widget.object());
    return onScreen(placementOf(owner ? *owner : widget, scene.input()));
}

Button* WidgetSystem::buttonAt(const Scene& scene, Vec2 screenPoint) {
    const SceneObject* hit = nullptr;
    for (const SceneObject* root : scene.roots())
        hit = topmostAt(*root, scene.input(), screenPoint, hit);
    Button* button = hit ? hit->getInParent<Button>() : nullptr;
    return button && button->interactable && button->isActiveAndEnabled() ? button : nullptr;
}

Button* WidgetSystem::findButton(const Scene& scene, std::string_view name) {
    // A button is active only where everything above it is: the search leaves out whatever is
    // switched off, with all it holds (most of the scene while a screen shows).
    Button* found = nullptr;
    const auto search = [&](const auto& self, const SceneObject& object) -> void {
        if (found || !object.activeInHierarchy()) return;
        if (object.name() == name) {
            Button* button = object.get<Button>();
            if (button && button->interactable && button->isActiveAndEnabled()) {
                const Vec2 centre = screenRect(scene, *button).centre();
                if (onTheScreen(scene.input(), centre) && buttonAt(scene, centre) == button) found = button;
            }
        }
        for (const SceneObject* child : object.children())
            self(self, *child);
    };
    for (const SceneObject* root : scene.roots())
        search(search, *root);
    return found;
}

nlohmann::json WidgetSystem::dumpUi(Scene& scene) {
    nlohmann::json ui = nlohmann::json::object();
    scene.forEachObject([&](SceneObject& object) {
        if (!rectOwner(object) || ui.contains(object.name())) return;
        nlohmann::json entry = {{"active", object.activeInHierarchy()}};
        forEachWidget(object, [&entry](const Widget& w) { w.describe(entry); });
        ui[object.name()] = std::move(entry);
    });
    return ui;
}

} // namespace core
