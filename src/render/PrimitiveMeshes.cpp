/*
 * Builds the vertices and indices of the shapes in memory, then uploads them as one pair of GL
 * buffers. A shared Builder appends each shape to the same MeshData and notes which stretch of the
 * indices it took. The PrimitiveMeshes constructor keeps those ranges, and bindAttributes later
 * ties the buffers to a vertex array. Constructing, binding and destroying all make GL calls, so
 * they need the context current.
 */
#include "render/PrimitiveMeshes.hpp"

#include <cmath>
#include <cstddef>

#include "core/base/Math.hpp"
#include "render/GlFunctions.hpp"

namespace render {
namespace {

using core::Vec3;

// Round shapes: segments around the axis and rings from pole to pole (even, so a capsule can split
// at the equator).
constexpr int kSegments = 20;
constexpr int kRings = 12;
constexpr float kPi = 3.14159265358979f;

class Builder {
public:
    explicit Builder(MeshData& data) : data_(data) {}

    // A range is measured by the length of the index list, so all of a shape's triangles must be
    // added between its begin and end, and shapes cannot nest. The box takes 36 indices and the
    // cylinder 240, so the cylinder's range starts at 36 and the sphere's at 276.
    void begin(core::PrimitiveShape shape) {
        current_ = &data_.ranges[static_cast<std::size_t>(shape)];
        current_->first = static_cast<GLsizei>(data_.indices.size());
    }
    void end() { current_->count = static_cast<GLsizei>(data_.indices.size()) - current_->first; }

    // The index returned counts from the start of the whole vertex list, not of the shape, so a
    // range draws without a base vertex.
    unsigned vertex(const Vec3& p, const Vec3& n, float cap = 0.0f) {
        data_.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, cap});
        return static_cast<unsigned>(data_.vertices.size() - 1);
    }
    void triangle(unsigned a, unsigned b, unsigned c) { data_.indices.insert(data_.indices.end(), {a, b, c}); }
    // Counter-clockwise seen from the side the normal points to.
    void quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& n) {
        // Each face gets its own four vertices: sharing corners with the next face would share
        // normals too and blur the edge.
        const unsigned i = vertex(a, n), j = vertex(b, n), k = vertex(c, n), l = vertex(d, n);
        triangle(i, j, k);
        triangle(i, k, l);
    }
    // The normal follows from the winding, so the corners must run counter-clockwise seen from
    // outside. They must not lie on one line, or the cross product has no length to normalise.
    void flat(const Vec3& a, const Vec3& b, const Vec3& c) {
        const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
        triangle(vertex(a, n), vertex(b, n), vertex(c, n));
    }

private:
    MeshData& data_;
    MeshRange* current_ = nullptr;
};

void box(Builder& b) {
    b.begin(core::PrimitiveShape::Box);
    for (int axis = 0; axis < 3; ++axis)
        for (const float side : {-1.0f, 1.0f}) {
            Vec3 n(0.0f);
            n[axis] = side;
            // two axes spanning the face, ordered so the winding faces outward
            Vec3 u(0.0f), v(0.0f);
            u[(axis + 1) % 3] = 0.5f;
            // For axis 0 and side 1, u runs along +y and v along +z, whose cross product is +x;
            // for side -1, v flips to -z and the product to -x.
            v[(axis + 2) % 3] = 0.5f * side;
            const Vec3 c = n * 0.5f;
            b.quad(c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    b.end();
}

// Segment 0 lies on +z and the angle grows towards +x: at radius 0.5, segment 5 of 20 is at x =
// 0.5, z = 0.
Vec3 around(int segment, float radius, float y) {
    const float a = 2.0f * kPi * static_cast<float>(segment) / kSegments;
    return {radius * std::sin(a), y, radius * std::cos(a)};
}

void cylinder(Builder& b) {
    b.begin(core::PrimitiveShape::Cylinder);
    for (int s = 0; s < kSegments; ++s) {
        const Vec3 p0 = around(s, 0.5f, 0.0f), p1 = around(s + 1, 0.5f, 0.0f);
        // The points lie 0.5 from the axis at y = 0, so doubling them gives unit normals.
        const Vec3 n0 = p0 * 2.0f, n1 = p1 * 2.0f;
        const unsigned a = b.vertex(p0 + Vec3(0, -0.5f, 0), n0), c = b.vertex(p1 + Vec3(0, -0.5f, 0), n1);
        const unsigned d = b.vertex(p1 + Vec3(0, 0.5f, 0), n1), e = b.vertex(p0 + Vec3(0, 0.5f, 0), n0);
        b.triangle(a, c, d);
        b.triangle(a, d, e);
        b.flat(Vec3(0, 0.5f, 0), p0 + Vec3(0, 0.5f, 0), p1 + Vec3(0, 0.5f, 0));
        // The bottom takes p1 before p0, the reverse of the top, so that it faces down.
        b.flat(Vec3(0, -0.5f, 0), p1 + Vec3(0, -0.5f, 0), p0 + Vec3(0, -0.5f, 0));
    }
    b.end();
}

// A unit-diameter sphere; for the capsule each half is marked with its side.
void sphere(Builder& b, bool capsule) {
    // Rings 0 to 12 make thirteen rows, and the capsule's second equator a fourteenth.
    std::vector<unsigned> ring[kRings + 2];
    int row = 0;
    for (int r = 0; r <= kRings; ++r) {
        const float polar = kPi * static_cast<float>(r) / kRings; // 0 at the top
        const float y = 0.5f * std::cos(polar), radius = 0.5f * std::sin(polar);
        // the capsule's equator is doubled: once for each hemisphere
        const int copies = capsule && r == kRings / 2 ? 2 : 1;
        for (int copy = 0; copy < copies; ++copy, ++row) {
            const float cap = !capsule ? 0.0f : (r < kRings / 2 || (r == kRings / 2 && copy == 0) ? 1.0f : -1.0f);
            // The last vertex repeats the place of the first, so the cells below need no
            // wrap-around at the seam.
            for (int s = 0; s <= kSegments; ++s) {
                const Vec3 p = around(s, radius, y);
                ring[row].push_back(b.vertex(p, glm::normalize(p), cap));
            }
        }
    }
    // Goes by rows, so the capsule's two equators are joined like other neighbours. That band has
    // no height here and gains it only when the halves are moved apart.
    for (int r = 0; r + 1 < row; ++r)
        for (int s = 0; s < kSegments; ++s) {
            const unsigned a = ring[r][s], c = ring[r][s + 1], d = ring[r + 1][s + 1], e = ring[r + 1][s];
            b.triangle(a, e, d);
            b.triangle(a, d, c);
        }
}

void ramp(Builder& b) {
    b.begin(core::PrimitiveShape::Ramp);
    const Vec3 bl(-0.5f, -0.5f, -0.5f), br(0.5f, -0.5f, -0.5f); // the low edge, at -z
    const Vec3 fl(-0.5f, -0.5f, 0.5f), fr(0.5f, -0.5f, 0.5f);   // the bottom's far edge
    const Vec3 tl(-0.5f, 0.5f, 0.5f), tr(0.5f, 0.5f, 0.5f);     // the top edge, at +z
    // The slope rises as far as it runs, so its normal leans equally to +y and -z. It is given by
    // hand and must change with the corners.
    b.quad(bl, tl, tr, br, glm::normalize(Vec3(0.0f, 1.0f, -1.0f)));
    b.quad(bl, br, fr, fl, Vec3(0, -1, 0));
    b.quad(fl, fr, tr, tl, Vec3(0, 0, 1));
    b.flat(bl, fl, tl);
    b.flat(br, tr, fr);
    b.end();
}

} // namespace

MeshData buildPrimitiveMeshes() {
    MeshData data;
    Builder b(data);
    box(b);
    cylinder(b);
    // The range is opened and closed here because two shapes share sphere().
    b.begin(core::PrimitiveShape::Sphere);
    sphere(b, false);
    b.end();
    b.begin(core::PrimitiveShape::Capsule);
    sphere(b, true);
    b.end();
    ramp(b);
    return data;
}

PrimitiveMeshes::PrimitiveMeshes() {
    const MeshData data = buildPrimitiveMeshes();
    ranges_ = data.ranges;
    gl::GenBuffers(1, &vertices_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vertices_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                   data.vertices.data(), GL_STATIC_DRAW);
    gl::GenBuffers(1, &indices_);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(unsigned)),
                   data.indices.data(), GL_STATIC_DRAW);
}

PrimitiveMeshes::~PrimitiveMeshes() {
    gl::DeleteBuffers(1, &vertices_);
    gl::DeleteBuffers(1, &indices_);
}

void PrimitiveMeshes::bindAttributes() const {
    // Both binds matter to the vertex array: it records the element buffer directly, and the array
    // buffer through each VertexAttribPointer call, so they must come first.
    gl::BindBuffer(GL_ARRAY_BUFFER, vertices_);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, cap)));
}

} // namespace render
