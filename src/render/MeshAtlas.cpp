#include "render/MeshAtlas.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/GlFunctions.hpp"

namespace render {
namespace {

// The texture grows by this many rows at a time.
constexpr int kRowStep = 16;
// A mesh longer than this (a section of track) has its triangles ordered along its length before
// it is cut into chunks, so that each chunk covers one stretch and is culled with it.
constexpr float kLongMesh = 20.0f;
constexpr float kStretch = 8.0f; // the length of such a stretch

std::uint32_t bitsOf(float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

std::uint32_t signedTenBits(float v) {
    const auto i = static_cast<std::int32_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 511.0f));
    return static_cast<std::uint32_t>(i) & 0x3ffu;
}

std::uint32_t unsignedByte(float v) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

Material materialOf(const core::MeshVertex& v) {
    const bool textured = v.texture != core::Texture::None;
    if (v.colour.a < 0.999f || v.texture == core::Texture::SoftSpot)
        return textured ? Material::SeeThroughTextured : Material::SeeThrough;
    return textured ? Material::Textured : Material::Plain;
}

// A triangle's material: see-through if any corner is, over a texture if any corner is.
Material materialOf(const core::Mesh& mesh, std::size_t triangle) {
    bool seeThrough = false, textured = false;
    for (std::size_t k = 0; k < 3; ++k) {
        const Material m = materialOf(mesh.vertices[mesh.indices[triangle * 3 + k]]);
        seeThrough = seeThrough || m == Material::SeeThrough || m == Material::SeeThroughTextured;
        textured = textured || m == Material::Textured || m == Material::SeeThroughTextured;
    }
    if (seeThrough) return textured ? Material::SeeThroughTextured : Material::SeeThrough;
    return textured ? Material::Textured : Material::Plain;
}

} // namespace

void MeshAtlas::packVertex(const core::MeshVertex& v, std::uint32_t* out) {
    out[0] = bitsOf(v.position.x);
    out[1] = bitsOf(v.position.y);
    out[2] = bitsOf(v.position.z);
    out[3] = signedTenBits(v.normal.x) | signedTenBits(v.normal.y) << 10 | signedTenBits(v.normal.z) << 20;
    out[4] = unsignedByte(v.colour.r) | unsignedByte(v.colour.g) << 8 | unsignedByte(v.colour.b) << 16 |
             unsignedByte(v.colour.a) << 24;
    out[5] = bitsOf(v.uv.x);
    out[6] = bitsOf(v.uv.y);
    out[7] = static_cast<std::uint32_t>(v.texture) | (v.shiny ? 1u : 0u) << 8;
}

MeshLevel MeshAtlas::pack(const core::Mesh& mesh) {
    MeshLevel level;
    level.bounds = mesh.bounds();
    level.centre = level.bounds.centre();
    level.radius = glm::length(level.bounds.size()) * 0.5f;
    level.triangles = mesh.triangles();
    // the triangles of each material, those of a long mesh by stretch along its length
    const core::Vec3 size = level.bounds.size();
    const int lengthAxis = size.z >= size.x ? 2 : 0;
    const bool lengthwise = size[lengthAxis] > kLongMesh;
    std::array<std::vector<std::size_t>, kMaterials> byMaterial;
    for (std::size_t t = 0; t < mesh.triangles(); ++t)
        byMaterial[static_cast<std::size_t>(materialOf(mesh, t))].push_back(t);
    const auto stretchOf = [&](std::size_t t) {
        return std::floor(mesh.vertices[mesh.indices[t * 3]].position[lengthAxis] / kStretch);
    };
    for (std::size_t m = 0; m < kMaterials; ++m) {
        std::vector<std::size_t>& list = byMaterial[m];
        if (lengthwise)
            std::stable_sort(list.begin(), list.end(),
                             [&](std::size_t a, std::size_t b) { return stretchOf(a) < stretchOf(b); });
        for (std::size_t from = 0; from < list.size(); from += kChunkTriangles) {
            Chunk chunk;
            chunk.first = static_cast<std::uint32_t>(vertices_);
            core::Vec3 low(1e30f), high(-1e30f);
            const core::MeshVertex* last = nullptr;
            for (std::size_t k = 0; k < static_cast<std::size_t>(kChunkTriangles); ++k) {
                // the last chunk of a material is filled up with triangles of no size
                const bool real = from + k < list.size();
                for (std::size_t corner = 0; corner < 3; ++corner) {
                    const core::MeshVertex& v = real ? mesh.vertices[mesh.indices[list[from + k] * 3 + corner]] : *last;
                    last = &v;
                    low = glm::min(low, v.position);
                    high = glm::max(high, v.position);
                    const std::size_t at = pending_.size();
                    pending_.resize(at + kUintsPerVertex);
                    packVertex(v, pending_.data() + at);
                    ++vertices_;
                }
            }
            chunk.box = {low, high};
            chunk.centre = (low + high) * 0.5f;
            chunk.radius = glm::length(high - low) * 0.5f;
            level.chunks[m].push_back(chunk);
            level.boxes.push_back(chunk.box);
        }
    }
    return level;
}

AtlasEntry MeshAtlas::packBoth(const core::MeshSource& source) {
    AtlasEntry e;
    const core::Mesh near = source.make(true);
    e.near = pack(near);
    const core::Mesh far = source.make(false);
    e.far = far.triangles() < near.triangles() ? pack(far) : e.near;
    return e;
}

const AtlasEntry& MeshAtlas::entry(const core::MeshSource& source) {
    if (const auto found = entries_.find(&source); found != entries_.end()) return found->second;
    order_.push_back(&source);
    return entries_.emplace(&source, packBoth(source)).first->second;
}

const AtlasEntry* MeshAtlas::find(const core::MeshSource& source) const {
    const auto found = entries_.find(&source);
    return found == entries_.end() ? nullptr : &found->second;
}

void MeshAtlas::upload() {
    if (pending_.empty()) return;
    if (!texture_) gl::GenTextures(1, &texture_);
    gl::BindTexture(GL_TEXTURE_2D, texture_);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const int rowsNeeded = static_cast<int>((vertices_ + kRowVertices - 1) / kRowVertices);
    if (rowsNeeded > rows_) {
        // a larger texture: every mesh is packed again, in the order it first was, so each lands
        // where its chunks say, and the whole of it handed over
        rows_ = (rowsNeeded + kRowStep - 1) / kRowStep * kRowStep;
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32UI, kRowVertices * kTexelsPerVertex, rows_, 0, GL_RGBA_INTEGER,
                       GL_UNSIGNED_INT, nullptr);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        pending_.clear();
        vertices_ = pendingFirst_ = 0;
        for (const core::MeshSource* source : order_)
            entries_[source] = packBoth(*source);
    }
    // from the row the new vertices start in: the rest of that row, whole rows, a part of the last
    std::size_t at = pendingFirst_;
    const std::uint32_t* data = pending_.data();
    while (at < vertices_) {
        const std::size_t column = at % kRowVertices;
        const std::size_t row = at / kRowVertices;
        const std::size_t left = vertices_ - at;
        std::size_t count = std::min(left, static_cast<std::size_t>(kRowVertices) - column);
        GLsizei height = 1;
        if (column == 0 && left >= static_cast<std::size_t>(kRowVertices)) {
            height = static_cast<GLsizei>(left / kRowVertices);
            count = static_cast<std::size_t>(height) * kRowVertices;
        }
        const GLsizei width =
            height > 1 ? kRowVertices * kTexelsPerVertex : static_cast<GLsizei>(count * kTexelsPerVertex);
        gl::TexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(column * kTexelsPerVertex), static_cast<GLint>(row),
                          width, height, GL_RGBA_INTEGER, GL_UNSIGNED_INT, data);
        data += count * kUintsPerVertex;
        at += count;
    }
    gl::BindTexture(GL_TEXTURE_2D, 0);
    // the driver holds the vertices now: nothing of them is kept here
    pending_ = {};
    pendingFirst_ = vertices_;
}

void MeshAtlas::bind(GLenum unit) const {
    gl::ActiveTexture(unit);
    gl::BindTexture(GL_TEXTURE_2D, texture_);
}

MeshAtlas::~MeshAtlas() {
    if (texture_) gl::DeleteTextures(1, &texture_);
}

} // namespace render
