#pragma once
// A camera on a scene object: it looks along the object's +z (the game's forward) with +y up.
// Perspective or orthographic (the 3D character view of the shop), with a far clipping distance and
// per-layer culling distances that let small props on one layer vanish sooner than the track.

#include <array>
#include <cstddef>

#include "core/base/Math.hpp"
#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

namespace core {

class Scene;

class Camera final : public Behaviour {
public:
    static constexpr std::size_t kLayers = 32;

    bool orthographic = false;
    float fieldOfView = 60.0f;     // vertical, degrees (perspective)
    float orthographicSize = 5.0f; // half the view's height, metres (orthographic)
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    // Per layer, the distance beyond which objects of that layer are culled; 0 uses farClip.
    std::array<float, kLayers> layerCullDistances{};
    // What the view is about (the runner): a front end sees through whatever stands between the
    // camera and it, so that nothing hides it.
    ObjectRef focus;

    // The culling distance of a layer (farClip for 0 and for layers outside 0..31).
    float cullDistance(int layer) const;
    // Whether an object of this layer at this distance from the camera is drawn.
    bool withinCullDistance(int layer, float distance) const { return distance <= cullDistance(layer); }

    // The camera the scene is seen through: the first active and enabled one in scene order, or
    // nullptr when there is none.
    static const Camera* active(const Scene& scene);

    // World to view space (OpenGL convention: the camera looks down view-space -z).
    Mat4 viewMatrix() const;
    // View to clip space for a viewport of this width / height.
    Mat4 projectionMatrix(float aspect) const;
};

} // namespace core
