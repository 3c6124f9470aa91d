#pragma once
// The named easing curves tweens use. Each maps progress 0..1 to an eased fraction that is exactly
// 0 at 0 and exactly 1 at 1; the "Back" curves overshoot in between, the "Bounce" ones rebound.
// Popups pick a curve by its name from the scene ("easeOutExpo": fast start, slow end).

#include <span>
#include <string_view>

namespace core {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

struct NamedEase {
    std::string_view name;
    Ease ease;
};

// Every curve with its scene name ("linear", "easeInQuad", ...).
std::span<const NamedEase> namedEases();
// The curve of that name; an unknown name logs one line and gives Linear.
Ease easeByName(std::string_view name);
float applyEase(Ease ease, float t);

} // namespace core
