#pragma once
// What the track's content builders share: the yard's measures and tagged collider faces. A face is
// a child object with one box collider and the tag of the contact rule it stands for (a train's
// front "die", its sides "ship", its roof "mai", ...), so the tag of whatever the runner touches
// decides what happens.

#include <span>
#include <string_view>

#include "core/base/Math.hpp"

namespace core {
class SceneObject;
}

namespace content::track {

// The ground's top: the standing runner rests at y = 0.8, on a roof at 3.2 it rides at 4.17.
inline constexpr float kGroundTop = -0.17f;
inline constexpr float kRoofTop = 3.2f;
inline constexpr float kLaneX[] = {-2.5f, 0.0f, 2.5f};
// The inner faces of the side walls.
inline constexpr float kWallInnerX = 3.9f;
// A section's ground is 9 wide.
inline constexpr float kGroundWidth = 9.0f;

// A box face in the piece's frame: centre and full size.
struct Face {
    std::string_view name;
    std::string_view tag;
    core::Vec3 centre;
    core::Vec3 size;
};
core::SceneObject& addFace(core::SceneObject& piece, const Face& face);
void addFaces(core::SceneObject& piece, std::span<const Face> faces);

} // namespace content::track
