#pragma once
// Owns and advances the scene's tweens and fades (frame step 6), each in scaled time (frozen while
// the time scale is 0) or in real time. A tween of a destroyed object is dropped without its
// completion handler. Starting a tween of a property (and axis) that another tween of the same
// object already drives replaces the older one, so a popup hidden while it is still sliding in
// slides out smoothly instead of being pulled two ways.

#include <cstddef>
#include <functional>
#include <vector>

#include "core/anim/Tween.hpp"
#include "core/scene/Scene.hpp"

namespace core {

class TweenSystem final : public FrameSystem {
public:
    // The scene's tween system; throws std::logic_error if the scene has none.
    static TweenSystem& of(const Scene& scene);

    void move(SceneObject& object, const Vec3& target, float duration, TweenOptions options = {});
    // Moves one coordinate only (a popup window's local y), leaving the others free.
    void moveAxis(SceneObject& object, Axis axis, float target, float duration, TweenOptions options = {});
    void scaleTo(SceneObject& object, const Vec3& target, float duration, TweenOptions options = {});
    // Turns to the rotation of these Euler angles (degrees), the short way round.
    void rotateTo(SceneObject& object, const Vec3& eulerDegrees, float duration, TweenOptions options = {});
    // Turns by this many degrees about the object's own z axis (a full turn and more included).
    void rotateByZ(SceneObject& object, float degrees, float duration, TweenOptions options = {});
    // Fades the opacity of `faded`, which `owner` carries (the owner counts as the tween's object).
    void fade(SceneObject& owner, Fadeable& faded, float targetOpacity, float duration, TweenOptions options = {});

    // Room for this many tweens at once, so that starting them later takes nothing from the heap.
    void reserve(std::size_t count);

    // Cancelled tweens stay where they are and do not complete.
    void cancelAll(const SceneObject& object);
    bool isTweening(const SceneObject& object) const;
    std::size_t count() const { return tweens_.size(); }

    void advance(Scene& scene) override;
    void forget(const SceneObject& object) override { cancelAll(object); }

private:
    void start(SceneObject& object, const Tween::Target& target, float duration, TweenOptions options);

    std::vector<Tween> tweens_;
    std::vector<std::function<void()>> completed_; // handlers of this frame's finished tweens
};

} // namespace core
