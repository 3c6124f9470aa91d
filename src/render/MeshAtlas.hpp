#pragma once
// Every mesh the scene's models are drawn with, in one texture of vertices that the vertex shader
// reads by number. Each mesh is cut into chunks of a few triangles of one material; a chunk is an
// instance of one instanced draw per material, so every copy of every model, whatever its mesh,
// is drawn by that handful of calls. A mesh is packed the first time it is asked for and handed to
// the driver, which alone keeps it; the texture grows (every mesh packed again) when it is full.

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "render/Gl.hpp"

#include "core/scene/Model.hpp"

namespace render {

// How a chunk is drawn: its colour alone, over a texture, or blended over what is behind it, with
// or without a texture. A software rasterizer pays for a texture on every pixel it shades, so the
// chunks without one are drawn by a program that reads none.
enum class Material { Plain, Textured, SeeThrough, SeeThroughTextured, Count };
inline constexpr std::size_t kMaterials = static_cast<std::size_t>(Material::Count);

struct Chunk {
    std::uint32_t first = 0; // its first vertex in the atlas
    core::Bounds box;        // in the mesh's frame
    core::Vec3 centre{0.0f}; // the sphere around the box
    float radius = 0.0f;
};

// One look of a mesh: its chunks by material and the sphere and box around all of it.
struct MeshLevel {
    std::array<std::vector<Chunk>, kMaterials> chunks;
    std::vector<core::Bounds> boxes; // every chunk's
    core::Bounds bounds;
    core::Vec3 centre{0.0f};
    float radius = 0.0f;
    std::size_t triangles = 0;
};

struct AtlasEntry {
    MeshLevel near;
    MeshLevel far; // the look from afar; the near one when the mesh has no lighter look
};

class MeshAtlas {
public:
    static constexpr int kChunkTriangles = 32;
    static constexpr int kChunkVertices = kChunkTriangles * 3;
    // The texture's rows hold this many vertices (two texels each).
    static constexpr int kRowVertices = 1024;
    static constexpr int kTexelsPerVertex = 2;

    MeshAtlas() = default;
    ~MeshAtlas();
    MeshAtlas(const MeshAtlas&) = delete;
    MeshAtlas& operator=(const MeshAtlas&) = delete;

    // The packed mesh of `source`, packing it on the first ask.
    const AtlasEntry& entry(const core::MeshSource& source);
    // The packed mesh of `source`, or nullptr when it has not been packed yet.
    const AtlasEntry* find(const core::MeshSource& source) const;
    // Hands what was packed since the last call to the driver. Needs the context current.
    void upload();
    void bind(GLenum unit) const;
    std::size_t vertices() const { return vertices_; }

    // A vertex as the shader reads it: position, normal, colour, texture coordinates, texture and
    // shine, in eight numbers.
    static constexpr std::size_t kUintsPerVertex = 8;
    static void packVertex(const core::MeshVertex& v, std::uint32_t* out);

private:
    MeshLevel pack(const core::Mesh& mesh);
    AtlasEntry packBoth(const core::MeshSource& source);

    std::unordered_map<const core::MeshSource*, AtlasEntry> entries_;
    std::vector<const core::MeshSource*> order_; // as first asked for
    std::size_t vertices_ = 0;                   // packed, handed over or not
    std::vector<std::uint32_t> pending_;         // the vertices from pendingFirst_ not handed over yet
    std::size_t pendingFirst_ = 0;
    int rows_ = 0; // of the texture as the driver has it
    GLuint texture_ = 0;
};

} // namespace render
