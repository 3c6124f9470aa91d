/*
 * Keeps the running tweens in one list. The public starters pack their arguments into a target and
 * go through start(), which first removes the older tweens it overlaps. Once a frame advance()
 * steps the tweens, closes the gaps left by finished ones, and then calls the collected completion
 * handlers.
 */
#include "core/anim/TweenSystem.hpp"

#include <algorithm>
#include <stdexcept>

namespace core {

TweenSystem& TweenSystem::of(const Scene& scene) {
    auto* system = scene.system<TweenSystem>();
    if (!system) throw std::logic_error("the scene has no tween system (installEngineSystems adds it)");
    return *system;
}

// Replaced tweens go without their handlers being called. The new one reads its start value only
// when it first runs past its delay, so it carries on from wherever the old one left the object.
void TweenSystem::start(SceneObject& object, const Tween::Target& target, float duration, TweenOptions options) {
    Tween tween(object, target, duration, std::move(options));
    std::erase_if(tweens_, [&](const Tween& older) { return tween.overlaps(older); });
    tweens_.push_back(std::move(tween));
}

void TweenSystem::move(SceneObject& object, const Vec3& target, float duration, TweenOptions options) {
    start(object, {Tween::Property::Position, target, Tween::kAllAxes, nullptr}, duration, std::move(options));
}

void TweenSystem::moveAxis(SceneObject& object, Axis axis, float target, float duration, TweenOptions options) {
    // The zeros in the other coordinates are never applied, because the mask holds only this axis.
    Vec3 to(0.0f);
    to[static_cast<int>(axis)] = target;
    start(object, {Tween::Property::Position, to, Tween::axisBit(axis), nullptr}, duration, std::move(options));
}

void TweenSystem::scaleTo(SceneObject& object, const Vec3& target, float duration, TweenOptions options) {
    start(object, {Tween::Property::Scale, target, Tween::kAllAxes, nullptr}, duration, std::move(options));
}

void TweenSystem::rotateTo(SceneObject& object, const Vec3& eulerDegrees, float duration, TweenOptions options) {
    start(object, {Tween::Property::RotateTo, eulerDegrees, Tween::kAllAxes, nullptr}, duration, std::move(options));
}

void TweenSystem::rotateByZ(SceneObject& object, float degrees, float duration, TweenOptions options) {
    start(object, {Tween::Property::RotateByZ, Vec3(degrees, 0.0f, 0.0f), Tween::kAllAxes, nullptr}, duration,
          std::move(options));
}

// Overlap also compares the faded item, so two items of one owner can fade at the same time.
void TweenSystem::fade(SceneObject& owner, Fadeable& faded, float targetOpacity, float duration, TweenOptions options) {
    start(owner, {Tween::Property::Opacity, Vec3(targetOpacity, 0.0f, 0.0f), Tween::kAllAxes, &faded}, duration,
          std::move(options));
}

void TweenSystem::reserve(std::size_t count) {
    tweens_.reserve(count);
    // All tweens may finish in the same frame, so the handler list needs as much room.
    completed_.reserve(count);
}

// Handlers already collected by advance() are not withdrawn and still run in that frame.
void TweenSystem::cancelAll(const SceneObject& object) {
    const ObjectRef ref = object.ref();
    std::erase_if(tweens_, [&](const Tween& t) { return t.object() == ref; });
}

bool TweenSystem::isTweening(const SceneObject& object) const {
    const ObjectRef ref = object.ref();
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.object() == ref; });
}

void TweenSystem::advance(Scene& scene) {
    const Time& time = scene.time();
    // Survivors slide down over finished tweens, keeping their order. With A, B, C and B over, C
    // moves to slot 1, kept ends at 2 and the tail is erased.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = tweens_[i];
        // A tween whose object is gone is dropped, not completed.
        const bool over = !t.object() || t.advance(t.realTime() ? time.unscaledDeltaTime : time.deltaTime);
        if (over) {
            // The object is checked again after the step, so a tween that stopped because its
            // object vanished leaves no handler.
            if (auto done = t.takeCompletion(); done && t.object()) completed_.push_back(std::move(done));
        } else {
            // Skips moving a tween onto itself.
            if (kept != i) tweens_[kept] = std::move(t);
            ++kept;
        }
    }
    tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(kept), tweens_.end());
    // Handlers run after the pass, so they may start or cancel tweens freely.
    for (std::size_t i = 0; i < completed_.size(); ++i)
        completed_[i]();
    // Clearing keeps the capacity that reserve() made.
    completed_.clear();
}

} // namespace core
