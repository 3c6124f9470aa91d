/*
 * Turns face descriptions into tagged child objects, each with one box collider.
 */
#include "content/TrackPieces.hpp"

#include "core/scene/Scene.hpp"

namespace content::track {

core::SceneObject& addFace(core::SceneObject& piece, const Face& face) {
    core::SceneObject& o = piece.scene().create(face.name, &piece, face.centre);
    o.setTag(face.tag);
    // No offset here: the child itself already sits at the face's centre.
    o.addBox(core::Vec3(0.0f), face.size);
    return o;
}

// An empty span adds nothing.
void addFaces(core::SceneObject& piece, std::span<const Face> faces) {
    for (const Face& f : faces)
        addFace(piece, f);
}

} // namespace content::track
