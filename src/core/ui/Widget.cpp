/*
 * Fills in state dumps, starts image fades, keeps button handlers and holds sliders to their
 * limits. Each describe() lets its base class write to the entry before adding its own fields, so
 * a FillImage reports enabled, opacity and value together.
 */
#include "core/ui/Widget.hpp"

#include <algorithm>

#include "core/anim/TweenSystem.hpp"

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
    auto handlers = handlers_ ? std::make_shared<Handlers>(*handlers_) : std::make_shared<Handlers>();
    handlers->push_back(std::move(handler));
    handlers_ = std::move(handlers);
}

void Button::click() {
    // This copy shares ownership, so the list and the handler being run survive a
    // removeAllClickHandlers() made from inside that handler.
    const std::shared_ptr<const Handlers> handlers = handlers_;
    if (!handlers) return;
    for (const auto& handler : *handlers)
        handler();
}

void Button::describe(nlohmann::json& entry) const {
    Widget::describe(entry);
    entry["interactable"] = interactable;
}

void Slider::setMinValue(float min) {
    min_ = min;
    setValue(value_);
}

void Slider::setMaxValue(float max) {
    max_ = max;
    setValue(value_);
}

// The limits are sorted because setting them one at a time can leave min_ above max_. Going from
// 0..1 to 5..10 with value 0, setMinValue(5) clamps to 1..5 and gives 1, then setMaxValue(10)
// gives 5.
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

} // namespace core
