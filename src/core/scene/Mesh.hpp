#pragma once
// A mesh made in code, in the frame of the object that shows it: triangles of vertices, each with
// a position, a normal, a colour, texture coordinates and the texture it is drawn over. A model of
// the yard (a train car, a barrier, a figure's limb) is merged from many shapes into one mesh, so
// that each copy of it is one piece for the renderer to place.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/Math.hpp"

namespace core {

// The textures a front end generates for meshes to be drawn over (the colour multiplies them).
enum class Texture : std::uint8_t {
    None,     // the colour alone
    Gravel,   // loose stones between the tracks
    TrackBed, // ballast with a sleeper across it, one per repeat along the track
    Brick,    // courses of brick
    Concrete, // cast panels with their joints
    Windows,  // a row of lit and dark windows in a facade, one window per repeat
    Planks,   // boards side by side
    Metal,    // corrugated sheet
    SoftSpot, // a round spot fading to nothing at its rim: contact shadows, glows
    Count,
};
inline constexpr std::size_t kTextureCount = static_cast<std::size_t>(Texture::Count);

struct MeshVertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Colour colour{1.0f}; // alpha below 1 is see-through
    Vec2 uv{0.0f};       // in repeats of the texture
    Texture texture = Texture::None;
    bool shiny = false; // catches the light: pickups glint as they turn
};

// The box a mesh fills.
struct Bounds {
    Vec3 low{0.0f};
    Vec3 high{0.0f};
    Vec3 centre() const { return (low + high) * 0.5f; }
    Vec3 size() const { return high - low; }
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices; // three a triangle, counter-clockwise seen from its front

    std::size_t triangles() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }
    Bounds bounds() const;
};

} // namespace core
