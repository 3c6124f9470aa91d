#pragma once
// What the renderer draws for an object: a primitive mesh (box, cylinder, sphere, capsule) with a
// colour, in the object's local frame. The characters, the chaser, boards, trains and props are
// built from these; the headless front end draws nothing.

#include "core/base/Math.hpp"
#include "core/scene/Behaviour.hpp"

namespace core {

enum class PrimitiveShape { Box, Cylinder, Sphere, Capsule };

class Primitive : public Behaviour {
public:
    Primitive() = default;
    Primitive(PrimitiveShape s, const Vec3& c, const Vec3& extents, const Colour& tint)
        : shape(s), centre(c), size(extents), colour(tint) {}

    PrimitiveShape shape = PrimitiveShape::Box;
    Vec3 centre{0.0f, 0.0f, 0.0f};
    Vec3 size{1.0f, 1.0f, 1.0f}; // full extents; a cylinder's or capsule's diameter is x
    Colour colour{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace core
