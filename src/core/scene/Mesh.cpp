/*
 * Measures the axis-aligned box around a mesh's vertices, indexed or not; without vertices the box
 * is zero.
 */
#include "core/scene/Mesh.hpp"

namespace core {

Bounds Mesh::bounds() const {
    if (vertices.empty()) return {};
    Bounds b{vertices.front().position, vertices.front().position};
    for (const MeshVertex& v : vertices) {
        b.low = glm::min(b.low, v.position);
        b.high = glm::max(b.high, v.position);
    }
    return b;
}

} // namespace core
