#pragma once
// One eased animation of a scene object's position, scale or rotation (or of something with an
// opacity, an image) toward a target. The TweenSystem owns and advances them; game code starts them through it.
//
// The start value is taken when the delay has passed, so a delayed tween starts from wherever the
// object is then. A tween without a loop ends exactly on its target and then calls its completion
// handler; a looping one (loop: start over from the start value; ping-pong: there and back) runs
// until it is cancelled or its object is destroyed, and never completes.

#include <cstdint>
#include <functional>

#include "core/anim/Easing.hpp"
#include "core/base/Math.hpp"
#include "core/scene/ObjectRef.hpp"

namespace core {

class SceneObject;

// Anything whose opacity a fade drives (the widgets' images); the fade's object is its owner.
class Fadeable {
public:
    virtual float opacity() const = 0;
    virtual void setOpacity(float opacity) = 0;

protected:
    ~Fadeable() = default;
};

enum class LoopMode { None, Loop, PingPong };
enum class Axis { X, Y, Z };

struct TweenOptions {
    float delay = 0.0f;
    Ease ease = Ease::Linear;
    LoopMode loop = LoopMode::None;
    bool world = false;    // position and rotation in world instead of local coordinates
    bool realTime = false; // advance in real time, also while the time scale is 0
    std::function<void()> onComplete;
};

class Tween {
public:
    enum class Property { Position, Scale, RotateTo, RotateByZ, Opacity };

    // What a tween drives: the property, its target (a position or scale, Euler degrees for
    // RotateTo, degrees in x for RotateByZ, an opacity in x), the animated axes of a position or
    // scale, and what an opacity tween fades.
    struct Target {
        Property property = Property::Position;
        Vec3 to{0.0f};
        std::uint8_t axes = kAllAxes;
        Fadeable* faded = nullptr;
    };
    static constexpr std::uint8_t kAllAxes = 0b111;
    static std::uint8_t axisBit(Axis axis) { return static_cast<std::uint8_t>(1u << static_cast<int>(axis)); }

    Tween(SceneObject& object, const Target& target, float duration, TweenOptions options);

    const ObjectRef& object() const { return object_; }
    bool realTime() const { return options_.realTime; }
    // Whether both drive the same property (and an axis in common) of the same object: a new tween
    // replaces such an older one instead of fighting it.
    bool overlaps(const Tween& other) const;

    // Moves on by dt seconds and applies the value; true when it has reached its end.
    bool advance(float dt);
    // The completion handler, handed over once the tween has ended.
    std::function<void()> takeCompletion() { return std::move(options_.onComplete); }

private:
    bool drivesRotation() const;
    void captureStart(SceneObject& object);
    void apply(SceneObject& object, float eased) const;
    Vec3 blend(const Vec3& current, float eased) const;
    float progress(); // 0..1 into the current pass; wraps the clock of a looping tween

    ObjectRef object_;
    Target target_;
    float duration_;
    TweenOptions options_;
    float elapsed_ = 0.0f;
    bool started_ = false;
    Vec3 from_{0.0f};
    Quat fromRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Quat toRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 turnAxis_{0.0f, 0.0f, 1.0f};
    float turnAngle_ = 0.0f; // radians from the start rotation to the target, about turnAxis_
};

} // namespace core
