#pragma once
// The unit meshes every look is drawn from, in one vertex and one index buffer: a box, a cylinder
// and a sphere filling the unit cube about the origin, a ramp (see core::PrimitiveShape) and a
// capsule whose hemispheres are marked so the vertex shader can stretch its middle without
// squashing its ends.

#include <array>
#include <cstddef>
#include <vector>

#include "render/Gl.hpp"

#include "core/scene/Primitive.hpp"

namespace render {

struct MeshVertex {
    float position[3];
    float normal[3];
    float cap; // capsule only: +1 upper hemisphere, -1 lower, 0 elsewhere
};

struct MeshRange {
    GLsizei first = 0; // index offset
    GLsizei count = 0;
};

inline constexpr std::size_t kShapeCount = static_cast<std::size_t>(core::PrimitiveShape::Ramp) + 1;

// The geometry alone, for building the buffers and for tests.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<unsigned> indices;
    std::array<MeshRange, kShapeCount> ranges{};
};
MeshData buildPrimitiveMeshes();

class PrimitiveMeshes {
public:
    PrimitiveMeshes();
    ~PrimitiveMeshes();
    PrimitiveMeshes(const PrimitiveMeshes&) = delete;
    PrimitiveMeshes& operator=(const PrimitiveMeshes&) = delete;

    // Binds the mesh buffers' attributes (0 position, 1 normal, 2 cap) on the bound vertex array.
    void bindAttributes() const;
    const MeshRange& range(core::PrimitiveShape shape) const { return ranges_[static_cast<std::size_t>(shape)]; }

private:
    GLuint vertices_ = 0;
    GLuint indices_ = 0;
    std::array<MeshRange, kShapeCount> ranges_{};
};

} // namespace render
