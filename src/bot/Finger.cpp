/*
 * Turns a gesture into a short queue of pointer steps. Starting one fills the queue, and each feed
 * call hands a single step to the input, so the finger is free again once the last step is fed.
 */
#include "bot/Finger.hpp"

#include "core/scene/Input.hpp"

namespace bot {
namespace {

// A swipe travels a quarter of the screen width, well past the game's minimum (a fifteenth).
constexpr float kSwipeReachOfWidth = 0.25f;

core::Vec2 direction(Swipe s) {
    switch (s) {
    case Swipe::Left: return {-1.0f, 0.0f};
    case Swipe::Right: return {1.0f, 0.0f};
    case Swipe::Up: return {0.0f, 1.0f};
    case Swipe::Down: return {0.0f, -1.0f};
    }
    return {0.0f, 0.0f};
}

} // namespace

core::Vec2 screenCentre(const core::Input& input) {
    return {static_cast<float>(input.screenWidth()) * 0.5f, static_cast<float>(input.screenHeight()) * 0.5f};
}

// The list must fit kMaxSteps, which a double tap's four steps fill exactly.
bool Finger::begin(std::initializer_list<Step> steps) {
    if (busy()) return false;
    count_ = 0;
    next_ = 0;
    for (const Step& s : steps)
        steps_[count_++] = s;
    return true;
}

bool Finger::swipe(Swipe s, const core::Input& input) {
    const core::Vec2 from = screenCentre(input);
    // Up and down are scaled by the width too: on a screen 800 wide, a swipe travels 200 in each
    // direction.
    const core::Vec2 to = from + direction(s) * (static_cast<float>(input.screenWidth()) * kSwipeReachOfWidth);
    return begin({{from, true}, {to, false}});
}

bool Finger::tap(core::Vec2 point) { return begin({{point, true}, {point, false}}); }

bool Finger::doubleTap(core::Vec2 point) {
    return begin({{point, true}, {point, false}, {point, true}, {point, false}});
}

void Finger::feed(core::Input& input) {
    if (!busy()) return;
    const Step& s = steps_[next_++];
    input.setPointer(s.point, s.held);
}

} // namespace bot
