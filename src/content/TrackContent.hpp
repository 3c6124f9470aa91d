#pragma once
// Scene content of the track: the obstacle templates the assembler pools, the eight sections of
// the ring (Map1, Map2, three two-piece sections copied from makesupwaymap3, Map6hamcho, Map5 and
// the tunnel Map4 with its "backmap" zone), the apron behind the start, the tutorial piece
// MapHowToPlay, the three scenery variants, and their bindings to the assembler.
//
// Call buildTrack inside Scene::build after buildRunSupport (which makes "Makesupway"). Section
// roots are named "mainmap" ("map4" for the tunnel, "maphd" for the tutorial piece): the culling
// zone never switches those off, while every obstacle copy is a top-level object of its own.

namespace core {
class Scene;
}
class Makesupway;

namespace content {

// Registers the obstacle templates (TrackObstacles.cpp).
void registerObstaclePrefabs(core::Scene& scene);
// Registers the two-piece section template and builds the sections, apron, tutorial piece and
// scenery (TrackSections.cpp).
void registerSectionPrefabs(core::Scene& scene);
void buildSections(core::Scene& scene, Makesupway& track);
// All of it, bound to the assembler: every template the scene has registered (the pickups come
// from their own content) and the sections.
void buildTrack(core::Scene& scene);
// Registers the "track" section of the state dump (once per process).
void registerTrackStatics();

} // namespace content
