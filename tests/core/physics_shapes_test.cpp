// The narrow phase on its own: whether two colliders touch, which way and how far they part. Each
// case also runs turned a quarter about y, where no collider stands square to the world and the
// general test decides; both must agree.

#include <gtest/gtest.h>

#include <string>

#include "core/physics/PhysicsShapes.hpp"
#include "core/scene/Scene.hpp"

namespace {

using core::ColliderShape;
using core::Scene;
using core::SceneObject;
using core::Vec3;
using core::physics::Separation;

struct Shape {
    ColliderShape kind;
    Vec3 centre;
    Vec3 size; // a box's extents; x is a round shape's radius, y a capsule's height
};

struct PartCase {
    const char* name;
    Shape a;
    Shape b;
    float margin;
    bool touching;
    Vec3 normal; // from b towards a
    float depth;
};

const Vec3 kUnit(1.0f);
constexpr float kSkin = 0.01f;

const PartCase kCases[] = {
    {"boxes_overlapping_least_across",
     {ColliderShape::Box, {0.9f, 0, 0}, kUnit},
     {ColliderShape::Box, {}, kUnit},
     0.0f,
     true,
     {1, 0, 0},
     0.1f},
    {"box_sunk_into_a_floor",
     {ColliderShape::Box, {0.1f, -0.8f, 0.2f}, kUnit},
     {ColliderShape::Box, {}, kUnit},
     0.0f,
     true,
     {0, -1, 0},
     0.2f},
    {"box_sunk_a_little_into_a_wide_floor",
     {ColliderShape::Box, {0.2f, 0.3f, 0}, kUnit},
     {ColliderShape::Box, {}, {4, 1, 4}},
     0.0f,
     true,
     {0, 1, 0},
     0.7f},
    {"box_behind_a_longer_one",
     {ColliderShape::Box, {0, 0.3f, -2.2f}, kUnit},
     {ColliderShape::Box, {}, {2, 2, 4}},
     0.0f,
     true,
     {0, 0, -1},
     0.3f},
    {"boxes_within_the_skin",
     {ColliderShape::Box, {1.005f, 0, 0}, kUnit},
     {ColliderShape::Box, {}, kUnit},
     kSkin,
     true,
     {1, 0, 0},
     -0.005f},
    {"boxes_beyond_the_skin",
     {ColliderShape::Box, {1.02f, 0, 0}, kUnit},
     {ColliderShape::Box, {}, kUnit},
     kSkin,
     false,
     {},
     0.0f},
    {"faces_that_only_meet_do_not_overlap",
     {ColliderShape::Box, {0, 1.5f, 0}, kUnit},
     {ColliderShape::Box, {}, {1, 2, 1}},
     0.0f,
     false,
     {},
     0.0f},
    {"sphere_against_a_face",
     {ColliderShape::Sphere, {0.8f, 0, 0}, {0.5f, 0, 0}},
     {ColliderShape::Box, {}, kUnit},
     0.0f,
     true,
     {1, 0, 0},
     0.2f},
    {"sphere_centre_inside_the_box",
     {ColliderShape::Sphere, {0.3f, 0, 0}, {0.5f, 0, 0}},
     {ColliderShape::Box, {}, kUnit},
     0.0f,
     true,
     {1, 0, 0},
     0.7f},
    {"sphere_apart",
     {ColliderShape::Sphere, {1.2f, 0, 0}, {0.5f, 0, 0}},
     {ColliderShape::Box, {}, kUnit},
     kSkin,
     false,
     {},
     0.0f},
    {"box_under_a_sphere",
     {ColliderShape::Box, {}, kUnit},
     {ColliderShape::Sphere, {0, 0.9f, 0}, {0.5f, 0, 0}},
     0.0f,
     true,
     {0, -1, 0},
     0.1f},
    {"capsule_beside_a_box",
     {ColliderShape::Capsule, {0.7f, 0, 0}, {0.3f, 1.6f, 0}},
     {ColliderShape::Box, {}, kUnit},
     0.0f,
     true,
     {1, 0, 0},
     0.1f},
    {"capsule_under_a_box_reaches_it_with_its_top",
     {ColliderShape::Capsule, {0, -1.2f, 0}, {0.3f, 1.6f, 0}},
     {ColliderShape::Box, {}, kUnit},
     0.0f,
     true,
     {0, -1, 0},
     0.1f},
    {"capsule_no_taller_than_wide_is_a_sphere",
     {ColliderShape::Capsule, {0.8f, 0, 0}, {0.5f, 0.8f, 0}},
     {ColliderShape::Box, {}, kUnit},
     0.0f,
     true,
     {1, 0, 0},
     0.2f},
};

class Narrowphase : public ::testing::TestWithParam<std::tuple<PartCase, bool>> {
protected:
    // The shape in world space, standing square to the world or turned a quarter about y with
    // everything else (as a whole yard turned round).
    core::physics::WorldShape place(const Shape& s, bool turned) {
        SceneObject& o = scene.create("shape");
        o.setPosition(turned ? turn(s.centre) : s.centre);
        if (turned) o.setLocalEulerAngles(Vec3(0, 90, 0));
        switch (s.kind) {
        case ColliderShape::Box: o.addBox(Vec3(0.0f), s.size); break;
        case ColliderShape::Sphere: o.addSphere(Vec3(0.0f), s.size.x); break;
        case ColliderShape::Capsule: o.addCapsule(Vec3(0.0f), s.size.x, s.size.y); break;
        }
        return core::physics::worldShape(*o.collider(), o.worldMatrix());
    }
    // Where a point goes when the world turns a quarter about y.
    static Vec3 turn(const Vec3& p) { return Vec3(p.z, p.y, -p.x); }

    Scene scene;
};

TEST_P(Narrowphase, CollidersPartAlongTheirLeastOverlap) {
    const auto& [c, turned] = GetParam();
    const core::physics::WorldShape a = place(c.a, turned);
    const core::physics::WorldShape b = place(c.b, turned);
    EXPECT_EQ(a.aligned, !turned);
    Separation s;
    ASSERT_EQ(core::physics::separation(a, b, c.margin, s), c.touching);
    if (!c.touching) return;
    constexpr float kTolerance = 1e-5f;
    EXPECT_NEAR(s.depth, c.depth, kTolerance);
    const Vec3 normal = turned ? turn(c.normal) : c.normal;
    EXPECT_NEAR(s.normal.x, normal.x, kTolerance);
    EXPECT_NEAR(s.normal.y, normal.y, kTolerance);
    EXPECT_NEAR(s.normal.z, normal.z, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Physics, Narrowphase, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_turned" : "_square");
                         });

} // namespace
