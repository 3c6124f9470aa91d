#pragma once
// Widgets are behaviours on scene objects that hold the state of the user interface; front ends
// draw them. Each has a rect in the 1080 x 1920 portrait reference frame, scaled to the screen, so
// the screens are laid out once for every phone. Showing or hiding a widget is activating its
// object; a plain Widget is a panel.
//
// Layout (one widget per object; with several, the first one's rect is the object's): the anchors
// pick a box inside the rect of the nearest ancestor widget (or the whole canvas), `size` is added
// to that box, and the pivot sits at the object's local position (x, y in reference units)
// measured from the pivot's place in the anchor box. The object's local scale scales the rect about
// the pivot, so position and scale tweens move and grow widgets as they do scene objects. The
// transforms of objects without a widget between two widgets do not take part.
//
// Clicks: on pointer release the WidgetSystem finds the topmost widget (last in scene order) that
// takes pointer presses (`raycastTarget`: images and buttons) under the press and under the
// release; the button it belongs to (itself or the nearest ancestor) is clicked when both are the
// same active, interactable button. A popup's dimmed background thus keeps presses from reaching
// the menu behind it. The pointer is not consumed: gameplay code still sees the press.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/anim/Tween.hpp"
#include "core/base/Math.hpp"
#include "core/base/Rect.hpp"
#include "core/media/Picture.hpp"
#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"
// Routing clicks, screen rects and the "ui" dump come with the widgets.
#include "core/ui/WidgetSystem.hpp"

namespace core {

// The portrait reference frame the screens are laid out in.
inline constexpr float kReferenceWidth = 1080.0f;
inline constexpr float kReferenceHeight = 1920.0f;

class Widget : public Behaviour {
public:
    Widget() { laysOutRect_ = true; }

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 size{100.0f, 100.0f};
    Vec2 pivot{0.5f, 0.5f};
    // Takes pointer presses, hiding what lies below from them.
    bool raycastTarget = false;

    // This widget's part of its object's entry in the "ui" section of the state dump.
    virtual void describe(nlohmann::json& entry) const;
};

class Text : public Widget {
public:
    std::string text;
    float fontSize = 40.0f; // reference units
    // A line wider than the rect at this size breaks between words (a popup's message); otherwise
    // the text shrinks until its widest line fits.
    bool wrap = false;
    Colour colour{1.0f, 1.0f, 1.0f, 1.0f};

    void describe(nlohmann::json& entry) const override;
};

// A picture with a colour and an opacity; the opacity is what cross-fades (the colour's alpha is
// the picture's own and multiplies with it).
class Image : public Widget, public Fadeable {
public:
    Image() { raycastTarget = true; }
    PicturePtr picture;
    Colour colour{1.0f, 1.0f, 1.0f, 1.0f};

    float opacity() const override { return opacity_; }
    void setOpacity(float opacity) override { opacity_ = clamp01(opacity); }
    // Fades the opacity from where it is to `target` over `duration` seconds, of real time when
    // `realTime` (so it runs while the game is paused), otherwise of scaled time. A new fade
    // replaces a running one. Needs the scene's TweenSystem.
    void crossFadeAlpha(float target, float duration, bool realTime);

    void describe(nlohmann::json& entry) const override;

private:
    float opacity_ = 1.0f;
};

// How a fill image shows its fraction: a bar filling from the left or from the bottom, or a ring
// filling clockwise from the top (a countdown ring).
enum class FillMethod { Horizontal, Vertical, Radial };

// An image drawn only up to a fraction (a timer ring, the loading bar).
class FillImage : public Image {
public:
    FillMethod fillMethod = FillMethod::Horizontal;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount) { fillAmount_ = clamp01(amount); }

    void describe(nlohmann::json& entry) const override;

private:
    float fillAmount_ = 1.0f;
};

class Button : public Widget {
public:
    Button() { raycastTarget = true; }
    bool interactable = true;
    PicturePtr image;

    void onClick(std::function<void()> handler);
    void removeAllClickHandlers() { handlers_.reset(); }
    // Calls every handler, in the order they were added. A handler may add or remove handlers;
    // the change applies from the next click.
    void click();

    void describe(nlohmann::json& entry) const override;

private:
    using Handlers = std::vector<std::function<void()>>;
    // Replaced, never changed in place, when a handler is added: a click holds on to the list it
    // started with (and a click allocates nothing).
    std::shared_ptr<const Handlers> handlers_;
};

// A bar between a minimum and a maximum; the value always lies between them.
class Slider : public Widget {
public:
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    float value() const { return value_; }
    void setMaxValue(float max);
    void setValue(float value);

    void describe(nlohmann::json& entry) const override;

private:
    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
};

class Scrollbar : public Widget {
public:
    float value() const { return value_; }
    void setValue(float value) { value_ = clamp01(value); }

    void describe(nlohmann::json& entry) const override;

private:
    float value_ = 0.0f;
};

// A view onto a row wider than itself (a carousel), dragged sideways by the pointer. Where the row
// stands is a value 0..1 (its left end at the view's left edge .. its right end at the right edge),
// kept in a scrollbar: the value the view's drags write and that others may set. After the
// frame's updates the row (`content`, a widget with a size of its own) is placed from it, and
// whenever the row has moved, has been swapped for another or has just been shown, the view's
// handlers are called.
class ScrollView : public Widget {
public:
    ScrollView() { raycastTarget = true; }
    ObjectRef content;
    ObjectRef scrollbar;

    void onValueChanged(std::function<void()> handler) { handlers_.push_back(std::move(handler)); }
    // How far the row moves from value 0 to value 1, in reference units.
    float travel() const;
    bool dragging() const { return dragging_; }

    void OnEnable() override { placed_.reset(); }
    void Update() override;
    void LateUpdate() override;

    void describe(nlohmann::json& entry) const override;

private:
    Scrollbar* bar() const;

    std::vector<std::function<void()>> handlers_;
    bool dragging_ = false;
    float lastX_ = 0.0f;
    // The row and its local x when it was last placed (none: to be placed and told afresh).
    struct Placed {
        ObjectRef row;
        float x;
    };
    std::optional<Placed> placed_;
};

} // namespace core
