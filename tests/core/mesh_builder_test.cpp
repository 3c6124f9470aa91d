// The shapes the mesh builder makes: each closed shape is whole and faces outward (its triangles
// turn the way their normals point, and the volume they enclose is the shape's), wherever a frame
// places it; a mesh knows the box it fills.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "core/scene/MeshBuilder.hpp"

namespace {

using core::MeshBuilder;
using core::Vec2;
using core::Vec3;

constexpr float kPi = std::numbers::pi_v<float>;

// The volume the triangles enclose, counted positive when they face outward.
float enclosedVolume(const core::Mesh& m) {
    double v = 0.0;
    for (std::size_t t = 0; t < m.triangles(); ++t) {
        const Vec3 a = m.vertices[m.indices[t * 3]].position, b = m.vertices[m.indices[t * 3 + 1]].position,
                   c = m.vertices[m.indices[t * 3 + 2]].position;
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

// How many triangles turn against the normals of their corners.
int trianglesFacingInward(const core::Mesh& m) {
    int wrong = 0;
    for (std::size_t t = 0; t < m.triangles(); ++t) {
        const core::MeshVertex &a = m.vertices[m.indices[t * 3]], &b = m.vertices[m.indices[t * 3 + 1]],
                               &c = m.vertices[m.indices[t * 3 + 2]];
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        wrong += glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f ? 1 : 0;
    }
    return wrong;
}

// The area of a regular polygon of `n` sides around a circle of radius `r`.
float polygonArea(int n, float r) {
    return 0.5f * static_cast<float>(n) * r * r * std::sin(2.0f * kPi / static_cast<float>(n));
}

TEST(MeshBuilder, ClosedShapesFaceOutwardAndEncloseTheirVolume) {
    // a U (not convex), its ends closed by triangulating the outline
    static const Vec2 kU[] = {{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    static const Vec2 kFrustum[] = {{1.0f, 0.0f}, {0.5f, 2.0f}};
    const float r = 0.2f;
    const float inner = 1.0f - 2.0f * r; // a unit cube rounded by r: its inner box, faces, edges, corners
    const float rounded =
        inner * inner * inner + r * 6.0f * inner * inner + kPi * r * r * 3.0f * inner + 4.0f / 3.0f * kPi * r * r * r;
    struct Case {
        const char* shape;
        std::function<void(MeshBuilder&)> build;
        float volume, tolerance; // a share of the volume
    };
    const core::Paint paint(core::Colour(1.0f));
    const Case cases[] = {
        {"box", [&](MeshBuilder& b) { b.box(Vec3(1, 2, 3), Vec3(1, 2, 3), paint); }, 6.0f, 1e-5f},
        {"bevelled box", [&](MeshBuilder& b) { b.roundedBox(Vec3(0), Vec3(1), r, paint, 1); },
         1.0f - 12.0f * inner * r * r * 0.5f - 8.0f * r * r * r * 5.0f / 6.0f, 1e-4f},
        {"rounded box", [&](MeshBuilder& b) { b.roundedBox(Vec3(0), Vec3(1), r, paint, 4); }, rounded, 0.015f},
        {"cylinder", [&](MeshBuilder& b) { b.cylinder(Vec3(0, 5, 0), 1.0f, 2.0f, paint, 12); },
         polygonArea(12, 0.5f) * 2.0f, 1e-5f},
        {"lathe", [&](MeshBuilder& b) { b.lathe(kFrustum, Vec3(0), paint, 10); },
         2.0f / 3.0f *
             (polygonArea(10, 1.0f) + polygonArea(10, 0.5f) + std::sqrt(polygonArea(10, 1.0f) * polygonArea(10, 0.5f))),
         1e-4f},
        {"sphere", [&](MeshBuilder& b) { b.sphere(Vec3(0), Vec3(2, 1, 1), paint, 24, 12); }, 4.0f / 3.0f * kPi * 0.25f,
         0.05f},
        {"capsule", [&](MeshBuilder& b) { b.capsule(Vec3(0), 1.0f, 3.0f, paint, 24); },
         kPi * 0.25f * 2.0f + 4.0f / 3.0f * kPi * 0.125f, 0.05f},
        {"ramp", [&](MeshBuilder& b) { b.ramp(Vec3(0), Vec3(2, 1, 3), paint); }, 3.0f, 1e-5f},
        {"extrusion", [&](MeshBuilder& b) { b.extrusion(kU, -0.5f, 1.5f, paint); }, 5.0f * 2.0f, 1e-5f},
        {"placed by a frame",
         [&](MeshBuilder& b) {
             const MeshBuilder::Frame f(b, glm::scale(glm::rotate(glm::translate(core::Mat4(1.0f), Vec3(3, 0, 1)), 0.7f,
                                                                  glm::normalize(Vec3(1, 2, 0))),
                                                      Vec3(2, 1, 0.5f)));
             b.box(Vec3(0), Vec3(1), paint);
         },
         1.0f, 1e-4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        MeshBuilder b;
        c.build(b);
        const core::Mesh mesh = b.take();
        ASSERT_FALSE(mesh.empty());
        EXPECT_EQ(trianglesFacingInward(mesh), 0);
        EXPECT_NEAR(enclosedVolume(mesh), c.volume, c.volume * c.tolerance);
    }
}

TEST(MeshBuilder, PanelsFaceTheSideTheirCornersTurnCounterClockwiseFromAndMeshesKnowTheirBox) {
    MeshBuilder b;
    b.panel(Vec3(0, 0, 0), Vec3(0, 0, 2), Vec3(3, 0, 2), Vec3(3, 0, 0), core::Colour(1.0f));
    const Vec3 quad[] = {{0, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0.5f, 2.5f, 0}, {0, 2, 0}};
    b.polygon(quad, core::Colour(1.0f));
    const core::Mesh m = b.take();
    ASSERT_EQ(m.triangles(), 2u + 3u);
    EXPECT_EQ(trianglesFacingInward(m), 0);
    EXPECT_FLOAT_EQ(m.vertices[m.indices[0]].normal.y, 1.0f) << "seen from above";
    EXPECT_FLOAT_EQ(m.vertices[m.indices[6]].normal.z, 1.0f) << "seen from +z";
    const core::Bounds box = m.bounds();
    EXPECT_EQ(box.low, Vec3(0, 0, 0));
    EXPECT_EQ(box.high, Vec3(3, 2.5f, 2));
}

} // namespace
