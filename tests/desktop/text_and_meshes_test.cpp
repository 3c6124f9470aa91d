// The texts' decoding and the unit meshes' geometry, without a window.

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "render/FigureAnimator.hpp"
#include "render/PrimitiveMeshes.hpp"
#include "render/Utf8.hpp"

namespace {

TEST(Texts, DecodeUtf8AndShowMalformedBytesAsTheReplacementCharacter) {
    struct Case {
        const char* what;
        std::string text;
        std::u32string decoded;
    };
    const char32_t bad = render::kReplacementCharacter;
    // Malformed input is counted in bytes: "cut short" holds the first two bytes of a three-byte
    // sequence and so expects two replacements after its x, not one.
    const Case cases[] = {
        {"plain", "Coin 42", U"Coin 42"},
        {"Vietnamese", "Vượt", U"Vượt"},
        {"four bytes", "\xF0\x9F\x8F\x86", U"\U0001F3C6"},
        {"lone continuation", "a\x80z", std::u32string{U'a', bad, U'z'}},
        {"cut short", "x\xE1\xBB", std::u32string{U'x', bad, bad}},
        {"overlong", "\xC0\xAF", std::u32string{bad, bad}},
        {"surrogate", "\xED\xA0\x80", std::u32string{bad, bad, bad}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(render::decodeUtf8(c.text), c.decoded) << c.what;
}

TEST(Meshes, EveryTriangleOfEveryShapeFacesOutward) {
    // The shapes share one index list and one vertex list; each range marks out its shape's part
    // of the indices.
    const render::MeshData mesh = render::buildPrimitiveMeshes();
    for (std::size_t shape = 0; shape < render::kShapeCount; ++shape) {
        const render::MeshRange& r = mesh.ranges[shape];
        ASSERT_GT(r.count, 0) << shape;
        // The loop below reads indices three at a time, so a leftover one or two would make it run
        // into the next shape or off the end.
        ASSERT_EQ(r.count % 3, 0) << shape;
        for (GLsizei i = r.first; i < r.first + r.count; i += 3) {
            // The normal starts at zero because the three corners' normals are summed into it. It
            // is not scaled back to unit length, as only the sign of the dot product counts.
            glm::vec3 p[3], n(0.0f);
            for (int k = 0; k < 3; ++k) {
                const render::MeshVertex& v = mesh.vertices[mesh.indices[static_cast<std::size_t>(i + k)]];
                p[k] = glm::vec3(v.position[0], v.position[1], v.position[2]);
                n += glm::vec3(v.normal[0], v.normal[1], v.normal[2]);
            }
            // The order of the corners decides the sign: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1),
            // facing a viewer on +z, and swapping two corners turns it round.
            const glm::vec3 face = glm::cross(p[1] - p[0], p[2] - p[0]);
            // A triangle with two corners in one place has no area and no facing, and its dot
            // product of about zero would fail the strict check.
            if (glm::length(face) < 1e-7f) continue; // the sphere's poles
            // counter-clockwise seen from outside, which is what back-face culling keeps
            ASSERT_GT(glm::dot(face, n), 0.0f) << "shape " << shape << " triangle " << (i - r.first) / 3;
        }
    }
}

TEST(FigureAnimator, RunningLegsSwingOppositeAboutTheirHips) {
    // The moment must be one where the legs are apart, or the opposite-sign checks would compare
    // zeros.
    const render::Posture pose = render::poseFigure(core::FigurePose::Running, 0.1f);
    EXPECT_NE(pose.legLeft, 0.0f);
    EXPECT_FLOAT_EQ(pose.legLeft, -pose.legRight);
    EXPECT_FLOAT_EQ(pose.armLeft, -pose.armRight);
    EXPECT_LT(pose.armLeft * pose.legLeft, 0.0f) << "each arm against its leg";

    // a leg hanging from its hip at 0.86 keeps the hip and sends the foot forward for a negative swing
    const core::Vec3 centre(0.0f, 0.43f, 0.0f), size(0.2f, 0.86f, 0.2f);
    // The limb turns about the top of its box, not its centre: 0.43 + 0.86 / 2 = 0.86 is the hip,
    // and 0.43 - 0.86 / 2 = 0 is the foot. Turning about the centre would move the hip as well.
    const core::Mat4 swing = render::limbSwing(centre, size, -0.5f);
    const core::Vec3 hip(swing * core::Vec4(0.0f, 0.86f, 0.0f, 1.0f));
    const core::Vec3 foot(swing * core::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(glm::distance(hip, core::Vec3(0.0f, 0.86f, 0.0f)), 0.0f, 1e-5f);
    EXPECT_GT(foot.z, 0.3f);
}

} // namespace
