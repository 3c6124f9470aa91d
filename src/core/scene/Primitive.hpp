#pragma once
// What the renderer draws for an object: a primitive mesh (box, cylinder, sphere, capsule, ramp)
// with a colour, in the object's local frame. The characters, the chaser, boards, trains and props are
// built from these; the headless front end draws nothing.

#include "core/base/Math.hpp"
#include "core/scene/Behaviour.hpp"

namespace core {

// A ramp is a wedge filling its box: flat along the bottom, rising from nothing at its -z end to the
// full height at its +z end, so a runner heading +z climbs it.
enum class PrimitiveShape { Box, Cylinder, Sphere, Capsule, Ramp };

// Which limb of a figure a part is. The front end's animator swings limbs about their top end (hip
// or shoulder) to pose the figure from its animation parameters; other parts ride with the body.
enum class Limb { None, LeftLeg, RightLeg, LeftArm, RightArm };

class Primitive : public Behaviour {
public:
    Primitive() = default;
    Primitive(PrimitiveShape s, const Vec3& c, const Vec3& extents, const Colour& tint)
        : shape(s), centre(c), size(extents), colour(tint) {}

    PrimitiveShape shape = PrimitiveShape::Box;
    Vec3 centre{0.0f, 0.0f, 0.0f};
    Vec3 size{1.0f, 1.0f, 1.0f}; // full extents; a cylinder's or capsule's diameter is x
    Colour colour{1.0f, 1.0f, 1.0f, 1.0f};
    Limb limb = Limb::None;

    // When the look is drawn: the scene's looks (the geometry queue) before the screens, and those
    // in a queue after the screens' over them (a 3D figure standing on a screen).
    static constexpr int kGeometryQueue = 2000;
    static constexpr int kScreensQueue = 3000;
    int renderQueue = kGeometryQueue;
    bool overTheScreens() const { return renderQueue > kScreensQueue; }
};

} // namespace core
