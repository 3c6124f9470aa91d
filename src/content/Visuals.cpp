/*
 * Turns shape descriptions into MeshBuilder calls and hangs meshes on scene objects. A shadow is
 * an ordinary look whose model is flagged to lie on the floor; its mesh source holds a function
 * that draws the spot when the mesh is built.
 */
#include "content/Visuals.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "core/scene/Scene.hpp"

namespace content::visuals {
namespace {

using core::MeshBuilder;
using core::Vec3;

// A flat square `diameter` across, lying on its object's floor, the soft spot filling it.
void shadowSpot(MeshBuilder& b, float diameter) {
    const float d = diameter;
    // The panel below runs from 0 to d, so this frame shifts it by half: 0.8 across becomes -0.4
    // to 0.4. It stays a named local so that it still applies when the panel is added.
    const MeshBuilder::Frame centred(b, glm::translate(core::Mat4(1.0f), Vec3(-d * 0.5f, 0.0f, -d * 0.5f)));
    const core::Paint paint(palette::shadow, core::Texture::SoftSpot, core::Vec2(d));
    // The corners run anticlockwise seen from above, so the face points up.
    b.panel(Vec3(0.0f), Vec3(0.0f, 0.0f, d), Vec3(d, 0.0f, d), Vec3(d, 0.0f, 0.0f), paint);
}

} // namespace

void build(MeshBuilder& b, const Part& p) {
    switch (p.shape) {
    case Shape::Box: b.box(p.centre, p.size, p.paint); break;
    case Shape::Rounded:
        // The bevel follows the thinnest side, so opposite bevels cannot meet: a size of (1, 0.5,
        // 2) gives 0.1.
        b.roundedBox(p.centre, p.size, std::min({p.size.x, p.size.y, p.size.z}) * 0.2f, p.paint);
        break;
    // Cylinders and capsules ignore size.z.
    case Shape::Cylinder: b.cylinder(p.centre, p.size.x, p.size.y, p.paint); break;
    case Shape::Sphere: b.sphere(p.centre, p.size, p.paint); break;
    case Shape::Capsule: b.capsule(p.centre, p.size.x, p.size.y, p.paint); break;
    case Shape::Ramp: b.ramp(p.centre, p.size, p.paint); break;
    }
}

void build(MeshBuilder& b, std::span<const Part> parts) {
    for (const Part& p : parts)
        build(b, p);
}

core::Model& addLook(core::SceneObject& object, const core::MeshSource& mesh) { return object.add<core::Model>(mesh); }

void addShadow(core::SceneObject& object, const core::MeshSource& spot) { addLook(object, spot).onFloor = true; }

// A figure's spot covers its feet; a coin's and a power-up's are a little wider than themselves.
constexpr core::MeshSource kFigureShadow{[](MeshBuilder& b) { shadowSpot(b, 1.0f); }};
constexpr core::MeshSource kCoinShadow{[](MeshBuilder& b) { shadowSpot(b, 0.8f); }};
constexpr core::MeshSource kPowerUpShadow{[](MeshBuilder& b) { shadowSpot(b, 1.1f); }};

} // namespace content::visuals
