/*
 * Registers the track's templates, then builds its sections against the assembler already in the
 * scene.
 */
#include "content/TrackContent.hpp"

#include "core/scene/Scene.hpp"
#include "track/Makesupway.hpp"

namespace content {

void buildTrack(core::Scene& scene) {
    registerObstaclePrefabs(scene);
    registerSectionPrefabs(scene);
    core::SceneObject* assembler = scene.findIncludingInactive("Makesupway");
    // Without an assembler the templates stay registered, but no sections are built.
    if (Makesupway* track = assembler ? assembler->get<Makesupway>() : nullptr) buildSections(scene, *track);
}

void registerTrackStatics() { Makesupway::registerStateDump(); }

} // namespace content
