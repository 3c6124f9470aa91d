/*
 * Holds the behaviour of the basic widgets and what each adds to the state dump, where a derived
 * describe() first calls its base. The scroll view works in two steps: Update() turns a drag into
 * a new scrollbar value, and LateUpdate() places the row from that value. The scrollbar is thus
 * the one record of the scroll position, and without it neither step moves anything.
 */
#include "core/ui/Widget.hpp"

#include <algorithm>

#include "core/anim/TweenSystem.hpp"
#include "core/scene/Scene.hpp"

namespace core {

void Widget::describe(nlohmann::json& entry) const { entry["enabled"] = enabled(); }

void Text::describe(nlohmann::json& entry) const {
    Widget::describe(entry);
    entry["text"] = text;
}

void Image::crossFadeAlpha(float target, float duration, bool realTime) {
    TweenOptions options;
    options.realTime = realTime;
    TweenSystem::of(scene()).fade(object(), *this, target, duration, std::move(options));
}

void Image::describe(nlohmann::json& entry) const {
    Widget::describe(entry);
    entry["opacity"] = opacity_;
}

void FillImage::describe(nlohmann::json& entry) const {
    Image::describe(entry);
    entry["value"] = fillAmount_;
}

void Button::onClick(std::function<void()> handler) {
    // The list is copied, not changed in place, because click() may be walking the old one; a
    // handler added during a click first runs at the next.
    auto handlers = handlers_ ? std::make_shared<Handlers>(*handlers_) : std::make_shared<Handlers>();
    handlers->push_back(std::move(handler));
    handlers_ = std::move(handlers);
}

void Button::click() {
    // Holding the list here keeps it alive if a handler replaces handlers_.
    const std::shared_ptr<const Handlers> handlers = handlers_;
    if (!handlers) return;
    for (const auto& handler : *handlers)
        handler();
}

void Button::describe(nlohmann::json& entry) const {
    Widget::describe(entry);
    entry["interactable"] = interactable;
}

void Slider::setMaxValue(float max) {
    max_ = max;
    // Sets the value again so that it is clamped to the new range.
    setValue(value_);
}

// The bounds are sorted first, so a reversed range works too: with min 10 and max 0, a value of 15
// becomes 10.
void Slider::setValue(float value) { value_ = std::min(std::max(value, std::min(min_, max_)), std::max(min_, max_)); }

void Slider::describe(nlohmann::json& entry) const {
    Widget::describe(entry);
    entry["value"] = value_;
    entry["min"] = min_;
    entry["max"] = max_;
}

void Scrollbar::describe(nlohmann::json& entry) const {
    Widget::describe(entry);
    entry["value"] = value_;
}

Scrollbar* ScrollView::bar() const {
    SceneObject* o = scrollbar.get();
    return o ? o->get<Scrollbar>() : nullptr;
}

// How far the row can slide: a 1200 wide row in a 500 wide view gives 700, and a row that fits
// gives 0.
float ScrollView::travel() const {
    const SceneObject* row = content.get();
    const Widget* rowWidget = row ? row->get<Widget>() : nullptr;
    return rowWidget ? std::max(0.0f, rowWidget->size.x - size.x) : 0.0f;
}

void ScrollView::Update() {
    const Input& input = scene().input();
    // Only the press position decides whether a drag starts; it then goes on outside the view
    // until release.
    if (input.pointerDown())
        dragging_ = WidgetSystem::screenRect(scene(), *this).contains(input.pointerPressPosition());
    if (!input.pointerHeld()) dragging_ = false;
    if (!dragging_) return;
    const float x = input.pointerPosition().x;
    // Starting from the press position counts movement made within the same frame.
    if (input.pointerDown()) lastX_ = input.pointerPressPosition().x;
    const float moved = WidgetSystem::toReference(input, Vec2(x - lastX_, 0.0f)).x;
    lastX_ = x;
    const float reach = travel();
    // Dragging left raises the value: with a travel of 700, 70 units left add 0.1. The check on
    // reach avoids dividing by zero.
    if (Scrollbar* b = bar(); b && reach > 0.0f) b->setValue(b->value() - moved / reach);
}

void ScrollView::LateUpdate() {
    SceneObject* row = content.get();
    const Scrollbar* b = bar();
    if (!row || !b) return;
    // Value 0 puts the row's left end at the view's left edge: its middle half the travel right.
    const float reach = travel();
    // With a travel of 700, value 0 gives 350, 0.5 gives 0 and 1 gives -350.
    const float x = reach * (0.5f - b->value());
    Vec3 p = row->localPosition();
    p.x = x;
    row->setLocalPosition(p);
    const ObjectRef rowRef = row;
    // Handlers run on the first placement and then only when the row or its position changes.
    if (placed_ && placed_->row == rowRef && placed_->x == x) return;
    placed_ = Placed{rowRef, x};
    for (const auto& handler : handlers_)
        handler();
}

void ScrollView::describe(nlohmann::json& entry) const {
    Widget::describe(entry);
    if (const Scrollbar* b = bar()) entry["value"] = b->value();
}

} // namespace core
