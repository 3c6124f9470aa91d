#pragma once
// Builds a mesh from shapes made in code: boxes, rounded (bevelled) boxes, cylinders, spheres,
// capsules, ramps, extrusions of an outline (a barrier's board on its legs, a car's body in its
// cross-section) and lathes of a profile (wheels, lamps, poles). Every shape is placed through the
// builder's current frame and painted with a colour, optionally over a texture; the triangles all
// face outward, so back-face culling keeps exactly the sides seen.

#include <span>

#include "core/base/Math.hpp"
#include "core/scene/Mesh.hpp"

namespace core {

// What a shape is painted with: a colour over a texture repeated every `repeat` metres (in the
// shape's own frame, along each of the face's two directions), shiny or not.
struct Paint {
    Colour colour{1.0f};
    Texture texture = Texture::None;
    Vec2 repeat{1.0f};
    bool shiny = false;

    constexpr Paint() = default;
    // A plain colour: a shape's paint is most often only that.
    constexpr Paint(const Colour& c) : colour(c) {} // NOLINT(google-explicit-constructor)
    constexpr Paint(const Colour& c, Texture t, Vec2 metresPerRepeat = Vec2(1.0f))
        : colour(c), texture(t), repeat(metresPerRepeat) {}
    constexpr Paint glinting() const {
        Paint p = *this;
        p.shiny = true;
        return p;
    }
};

class MeshBuilder {
public:
    // `detailed`: the look seen near. Small parts that distance and fog make unreadable (window
    // frames, bolts, rims) are added only to it, so the look seen from afar is lighter to draw.
    explicit MeshBuilder(bool detailed = true) : detailed_(detailed) {}
    bool detailed() const { return detailed_; }

    // The frame the shapes that follow are placed in, relative to the mesh's; a Frame puts one on
    // top of the current one for its lifetime.
    const Mat4& frame() const { return frame_; }
    class Frame {
    public:
        Frame(MeshBuilder& builder, const Mat4& placement);
        ~Frame();
        Frame(const Frame&) = delete;
        Frame& operator=(const Frame&) = delete;

    private:
        MeshBuilder& builder_;
        Mat4 saved_;
    };

    void box(const Vec3& centre, const Vec3& size, const Paint& paint);
    // A box whose edges and corners are rounded with `radius` in `segments` steps (1: bevelled).
    void roundedBox(const Vec3& centre, const Vec3& size, float radius, const Paint& paint, int segments = 1);
    // About the y axis: `diameter` across, `height` tall.
    void cylinder(const Vec3& centre, float diameter, float height, const Paint& paint, int segments = 12);
    // An ellipsoid filling `size`.
    void sphere(const Vec3& centre, const Vec3& size, const Paint& paint, int segments = 10, int rings = 6);
    // Along y: round ends of `diameter`, `height` from end to end.
    void capsule(const Vec3& centre, float diameter, float height, const Paint& paint, int segments = 10);
    // A wedge filling its box, flat along the bottom, rising from nothing at -z to the full height
    // at +z.
    void ramp(const Vec3& centre, const Vec3& size, const Paint& paint);
    // The outline (in x and y, counter-clockwise, not crossing itself) extruded along z from `back`
    // to `front`, with both ends closed.
    void extrusion(std::span<const Vec2> outline, float back, float front, const Paint& paint);
    // The profile's points (radius, height), bottom to top, turned about the y axis through
    // `centre`; each step of the profile is a band of its own, so its edges stay crisp while it
    // is smooth around. Ends at a radius of more than nothing are closed.
    void lathe(std::span<const Vec2> profile, const Vec3& centre, const Paint& paint, int segments = 12);
    // A flat four-cornered panel, seen from the side its corners turn counter-clockwise.
    void panel(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Paint& paint);
    // A flat convex polygon, seen from the side its corners turn counter-clockwise.
    void polygon(std::span<const Vec3> corners, const Paint& paint);
    // A flat four-cornered panel facing `normal`, whichever way its corners turn.
    void flatQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal, const Paint& paint);

    std::size_t triangles() const { return mesh_.triangles(); }
    Mesh take() { return std::move(mesh_); }

private:
    // A vertex in the current frame: `local` places the texture, `normal` is the frame's.
    std::uint32_t vertex(const Vec3& local, const Vec3& normal, const Vec2& uv, const Paint& paint);
    // Flips the triangle if it does not face where its vertices' normals point.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
    void flatQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Paint& paint);

    Mesh mesh_;
    Mat4 frame_{1.0f};
    bool detailed_ = true;
};

} // namespace core
