/*
 * Evaluates easing curves from a table: the enumerator picks a row, the row gives a family and a
 * mode, and applyEase builds the value from that family's "in" curve alone. A new family therefore
 * needs one formula, not three. The list of names is copied from the same rows at compile time, so
 * a name and its curve cannot drift apart.
 */
#include "core/anim/Easing.hpp"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "core/base/Log.hpp"

namespace core {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Penner's constants: the back overshoot (about 10 %) and the bounce parabola.
constexpr float kBack = 1.70158f;
// The square of kBounceSpan (2.75 * 2.75), so the first arc of the bounce reaches exactly 1 at t =
// 1 / 2.75.
constexpr float kBounceScale = 7.5625f;
constexpr float kBounceSpan = 2.75f;
// The exponential curve starts at 2^-10 (about 0.001) and snaps to 0 there.
constexpr float kExpoPower = 10.0f;

enum class Family { Linear, Quad, Cubic, Sine, Expo, Back, Bounce };
enum class Mode { In, Out, InOut };

struct Curve {
    NamedEase named;
    Family family;
    Mode mode;
};

// In the order of the Ease enumeration.
constexpr std::array<Curve, 19> kCurves{{
    {{"linear", Ease::Linear}, Family::Linear, Mode::In},
    {{"easeInQuad", Ease::InQuad}, Family::Quad, Mode::In},
    {{"easeOutQuad", Ease::OutQuad}, Family::Quad, Mode::Out},
    {{"easeInOutQuad", Ease::InOutQuad}, Family::Quad, Mode::InOut},
    {{"easeInCubic", Ease::InCubic}, Family::Cubic, Mode::In},
    {{"easeOutCubic", Ease::OutCubic}, Family::Cubic, Mode::Out},
    {{"easeInOutCubic", Ease::InOutCubic}, Family::Cubic, Mode::InOut},
    {{"easeInSine", Ease::InSine}, Family::Sine, Mode::In},
    {{"easeOutSine", Ease::OutSine}, Family::Sine, Mode::Out},
    {{"easeInOutSine", Ease::InOutSine}, Family::Sine, Mode::InOut},
    {{"easeInExpo", Ease::InExpo}, Family::Expo, Mode::In},
    {{"easeOutExpo", Ease::OutExpo}, Family::Expo, Mode::Out},
    {{"easeInOutExpo", Ease::InOutExpo}, Family::Expo, Mode::InOut},
    {{"easeInBack", Ease::InBack}, Family::Back, Mode::In},
    {{"easeOutBack", Ease::OutBack}, Family::Back, Mode::Out},
    {{"easeInOutBack", Ease::InOutBack}, Family::Back, Mode::InOut},
    {{"easeInBounce", Ease::InBounce}, Family::Bounce, Mode::In},
    {{"easeOutBounce", Ease::OutBounce}, Family::Bounce, Mode::Out},
    {{"easeInOutBounce", Ease::InOutBounce}, Family::Bounce, Mode::InOut},
}};

// Copies the names into an array of their own, because namedEases hands out a span and that needs
// the entries side by side.
constexpr std::array<NamedEase, kCurves.size()> namesOf(const std::array<Curve, kCurves.size()>& curves) {
    std::array<NamedEase, kCurves.size()> names{};
    for (std::size_t i = 0; i < curves.size(); ++i)
        names[i] = curves[i].named;
    return names;
}
constexpr std::array<NamedEase, kCurves.size()> kNames = namesOf(kCurves);

// Swapping the rows of easeInQuad and easeOutQuad would put enumerator 2 at index 1, and the build
// would stop at the assertion below.
constexpr bool inEnumOrder() {
    for (std::size_t i = 0; i < kCurves.size(); ++i)
        if (static_cast<std::size_t>(kCurves[i].named.ease) != i) return false;
    return true;
}
static_assert(inEnumOrder(), "applyEase indexes the curves by their enumerator");

// Four arcs of one parabola, each shifted to its own lowest point and raised so that neighbours
// meet at 1. For t = 0.5 the second arc applies: t becomes 0.5 - 0.5455 = -0.0455, and 7.5625 *
// 0.00207 + 0.75 gives about 0.7656.
float outBounce(float t) {
    if (t < 1.0f / kBounceSpan) return kBounceScale * t * t;
    if (t < 2.0f / kBounceSpan) {
        t -= 1.5f / kBounceSpan;
        return kBounceScale * t * t + 0.75f;
    }
    if (t < 2.5f / kBounceSpan) {
        t -= 2.25f / kBounceSpan;
        return kBounceScale * t * t + 0.9375f;
    }
    t -= 2.625f / kBounceSpan;
    return kBounceScale * t * t + 0.984375f;
}

// The "in" member of each family; "out" is its mirror 1 - in(1 - t), "in-out" runs the in curve
// over the first half and the out curve over the second.
float easeIn(Family family, float t) {
    switch (family) {
    case Family::Linear: return t;
    case Family::Quad: return t * t;
    case Family::Cubic: return t * t * t;
    case Family::Sine: return 1.0f - std::cos(t * kPi / 2.0f);
    case Family::Expo: return t <= 0.0f ? 0.0f : std::exp2(kExpoPower * (t - 1.0f));
    // The square term wins early on, so the curve first dips below 0: at t = 0.5 it is 0.3377 -
    // 0.4254 = -0.0877. At t = 1 the factors differ by exactly 1.
    case Family::Back: return (kBack + 1.0f) * t * t * t - kBack * t * t;
    // The bounce is written as its "out" curve, so it is mirrored here; applyEase mirrors it again
    // for Mode::Out and gets outBounce(t) back.
    case Family::Bounce: return 1.0f - outBounce(1.0f - t);
    }
    return t;
}

} // namespace

std::span<const NamedEase> namedEases() { return kNames; }

// The match is exact, including upper and lower case.
Ease easeByName(std::string_view name) {
    for (const NamedEase& n : kNames)
        if (n.name == name) return n.ease;
    Log::warning("unknown easing \"" + std::string(name) + "\", using linear");
    return Ease::Linear;
}

float applyEase(Ease ease, float t) {
    // The ends are exact whatever the curve's rounding, so a finished tween sits on its target.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const Curve& c = kCurves[static_cast<std::size_t>(ease)];
    switch (c.mode) {
    case Mode::In: return easeIn(c.family, t);
    case Mode::Out: return 1.0f - easeIn(c.family, 1.0f - t);
    case Mode::InOut:
        // Each half runs the whole "in" curve at double speed and half height, meeting at 0.5. For
        // easeInOutQuad, t = 0.25 gives 0.5 * 0.5 / 2 = 0.125 and t = 0.75 gives 1 - 0.125 =
        // 0.875.
        return t < 0.5f ? easeIn(c.family, 2.0f * t) / 2.0f : 1.0f - easeIn(c.family, 2.0f - 2.0f * t) / 2.0f;
    }
    return t;
}

} // namespace core
