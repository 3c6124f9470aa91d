// The track's sections: a ground 9 wide with three ballasted lanes and side walls, as long as the
// section's advance in the ring (90 for Map1 and Map2, 40 for each piece of a two-piece section, 80
// for the others), starting at the section's own z. Each section has props of its own so the ring
// reads as different places; the tunnel Map4 carries the "backmap" zone. Sections wait switched
// off far behind the start until the assembler lays them.

#include <span>

#include "content/PickupContent.hpp"
#include "content/TrackContent.hpp"
#include "content/TrackPieces.hpp"
#include "content/Visuals.hpp"
#include "core/scene/Scene.hpp"
#include "game/Vocabulary.hpp"
#include "track/Makesupway.hpp"

namespace content {
namespace {

using core::PrimitiveShape;
using core::SceneObject;
using core::Vec3;
using visuals::Part;
namespace palette = visuals::palette;

constexpr float kLongSection = 90.0f;
constexpr float kPieceSection = 40.0f;
constexpr float kSection = 80.0f;
// Where the sections wait before they are laid: behind the start and the pools.
constexpr float kWaitingZ = -3000.0f;
constexpr float kWaitingSpacing = 200.0f;
// Base z of the initial layout: Map1 at 0 (90 long), Map2 at 90, the two-piece sections from 170,
// so the start-up track has no gap.
constexpr float kAddlocation = 10.0f;

// The ground and the walls.
constexpr float kGroundDepth = 1.0f;
constexpr float kWallThickness = 1.0f;
constexpr float kWallHeight = 6.0f;
// A lane's ballast bed and its two rails.
constexpr float kBallastWidth = 1.9f;
constexpr float kBallastHeight = 0.04f;
constexpr float kRailGauge = 1.4f;
constexpr Vec3 kRailSize{0.08f, 0.08f, 1.0f};

// Ground, walls, ballast and rails of a section `length` long from its origin.
void addYard(SceneObject& root, float length) {
    core::Scene& scene = root.scene();
    const float mid = length * 0.5f;
    SceneObject& ground =
        track::addFace(root, {"ground", tags::wall, Vec3(0.0f, track::kGroundTop - kGroundDepth * 0.5f, mid),
                              Vec3(track::kGroundWidth, kGroundDepth, length)});
    visuals::addPart(ground, {"groundmesh", PrimitiveShape::Box, Vec3(0.0f),
                              Vec3(track::kGroundWidth, kGroundDepth, length), palette::groundGrey});
    // A side wall is a stumble, like a barrier's side: swiping outward from an outer lane bounces
    // the runner back onto its lane.
    for (const float side : {-1.0f, 1.0f}) {
        const Vec3 at{side * (track::kWallInnerX + kWallThickness * 0.5f), track::kGroundTop + kWallHeight * 0.5f, mid};
        const Vec3 size{kWallThickness, kWallHeight, length};
        SceneObject& wall = track::addFace(root, {side < 0.0f ? "wallleft" : "wallright", tags::thanhchan, at, size});
        visuals::addPart(wall, {"wallmesh", PrimitiveShape::Box, Vec3(0.0f), size, palette::wallDark});
    }
    SceneObject& bed = scene.create("lanes", &root);
    for (const float x : track::kLaneX) {
        visuals::addPart(bed, {"ballast", PrimitiveShape::Box, Vec3(x, track::kGroundTop + kBallastHeight * 0.5f, mid),
                               Vec3(kBallastWidth, kBallastHeight, length), palette::ballastBrown});
        for (const float rail : {-kRailGauge * 0.5f, kRailGauge * 0.5f})
            visuals::addPart(bed, {"rail", PrimitiveShape::Box,
                                   Vec3(x + rail, track::kGroundTop + kBallastHeight + kRailSize.y * 0.5f, mid),
                                   Vec3(kRailSize.x, kRailSize.y, length), palette::steel});
    }
}

// Props repeated along both sides of a section, every `spacing` from `first`.
void addProps(SceneObject& root, float length, float first, float spacing, std::span<const Part> prop) {
    for (float z = first; z < length; z += spacing)
        for (const float side : {-1.0f, 1.0f})
            for (Part part : prop) {
                part.centre.x *= side;
                part.centre.z += z;
                visuals::addPart(root, part);
            }
}

// Lamp posts just outside the walls (Map1), signal gantry posts (Map2), brick sheds (Map5), a
// platform canopy (Map6hamcho) and fence posts on the two-piece sections.
constexpr Part kLampPost[] = {
    {"lamppost", PrimitiveShape::Cylinder, {5.3f, 3.0f, 0.0f}, {0.2f, 6.4f, 0.2f}, palette::steel},
    {"lamphead", PrimitiveShape::Sphere, {5.0f, 6.2f, 0.0f}, {0.5f, 0.3f, 0.5f}, palette::lampYellow},
};
constexpr Part kSignal[] = {
    {"signalpost", PrimitiveShape::Box, {5.4f, 2.5f, 0.0f}, {0.3f, 5.4f, 0.3f}, palette::black},
    {"signallight", PrimitiveShape::Sphere, {5.4f, 4.8f, -0.2f}, {0.35f, 0.35f, 0.2f}, palette::barrierRed},
};
constexpr Part kShed[] = {
    {"shed", PrimitiveShape::Box, {8.0f, 2.5f, 0.0f}, {5.0f, 5.4f, 9.0f}, palette::brick},
    {"shedroof", PrimitiveShape::Box, {8.0f, 5.4f, 0.0f}, {5.6f, 0.4f, 9.6f}, palette::roofGrey},
};
constexpr Part kCanopy[] = {
    {"platform", PrimitiveShape::Box, {7.0f, 0.4f, 0.0f}, {4.0f, 1.1f, 20.0f}, palette::concrete},
    {"canopy", PrimitiveShape::Box, {6.5f, 5.5f, 0.0f}, {5.0f, 0.3f, 18.0f}, palette::roofGrey},
};
constexpr Part kFencePost[] = {
    {"fencepost", PrimitiveShape::Box, {5.2f, 0.9f, 0.0f}, {0.15f, 2.2f, 0.15f}, palette::steel},
};

// A hidden coin group: a line of coins along one lane that shows only once the culling zone reaches
// the group (its first child), so the coins appear all at once just ahead of the runner. What is
// not picked up goes with the group once passed, and a clearing switches the group off; picked up
// or not, a group's coins come once a scene.
constexpr int kHiddenCoins = 6;
constexpr float kHiddenCoinSpacing = 3.0f;
constexpr float kHiddenCoinY = 0.8f;
constexpr Vec3 kHiddenGroupWidth{1.2f, 1.2f, 0.0f};

SceneObject& addHiddenCoins(SceneObject& section, float x, float z) {
    core::Scene& scene = section.scene();
    SceneObject& group = scene.create(tags::hidecoin, &section, Vec3(x, kHiddenCoinY, z));
    group.setTag(tags::hidecoin);
    const float length = kHiddenCoinSpacing * static_cast<float>(kHiddenCoins - 1);
    group.addBox(Vec3(0.0f, 0.0f, length * 0.5f), kHiddenGroupWidth + Vec3(0.0f, 0.0f, length), true);
    SceneObject& line = scene.create("hiddencoins", &group, Vec3(0.0f), false);
    for (int i = 0; i < kHiddenCoins; ++i)
        scene.instantiate(pickups::makeitemcoin, Vec3(0.0f), core::Quat(1.0f, 0.0f, 0.0f, 0.0f), &line)
            .setLocalPosition(Vec3(0.0f, 0.0f, kHiddenCoinSpacing * static_cast<float>(i)));
    return group;
}

SceneObject& makeSection(core::Scene& scene, std::string_view rootName, float length, float waitingZ) {
    SceneObject& root = scene.create(rootName, nullptr, Vec3(0.0f, 0.0f, waitingZ), false);
    addYard(root, length);
    return root;
}

// The tunnel: the yard under a roof between high walls, a portal at each end, and the "backmap"
// zone filling it (the camera lowers inside; entering it lays the tunnel's own coin lines).
constexpr float kTunnelRoofY = 7.5f;
constexpr float kTunnelWallHeight = 8.0f;
constexpr float kPortalDepth = 1.5f;

SceneObject& makeTunnel(core::Scene& scene, float waitingZ) {
    SceneObject& root = makeSection(scene, names::map4, kSection, waitingZ);
    const float mid = kSection * 0.5f;
    const Part parts[] = {
        {"tunnelroof",
         PrimitiveShape::Box,
         {0.0f, kTunnelRoofY + 0.5f, mid},
         {11.0f, 1.0f, kSection},
         palette::tunnelDark},
        {"tunnelleft",
         PrimitiveShape::Box,
         {-5.2f, kTunnelWallHeight * 0.5f, mid},
         {1.6f, kTunnelWallHeight, kSection},
         palette::tunnelDark},
        {"tunnelright",
         PrimitiveShape::Box,
         {5.2f, kTunnelWallHeight * 0.5f, mid},
         {1.6f, kTunnelWallHeight, kSection},
         palette::tunnelDark},
        {"portalin",
         PrimitiveShape::Box,
         {0.0f, kTunnelRoofY + 1.5f, kPortalDepth * 0.5f},
         {13.0f, 3.0f, kPortalDepth},
         palette::brick},
        {"portalout",
         PrimitiveShape::Box,
         {0.0f, kTunnelRoofY + 1.5f, kSection - kPortalDepth * 0.5f},
         {13.0f, 3.0f, kPortalDepth},
         palette::brick},
    };
    visuals::addParts(root, parts);
    SceneObject& zone = scene.create("backmapzone", &root, Vec3(0.0f, track::kGroundTop + kWallHeight * 0.5f, mid));
    zone.setTag(tags::backmap);
    zone.addBox(Vec3(0.0f), Vec3(2.0f * track::kWallInnerX, kWallHeight, kSection), true);
    return root;
}

// The apron behind the start, where the menu and the camera intro look: it is never moved.
constexpr float kApronLength = 100.0f;

void buildApron(core::Scene& scene) {
    SceneObject& root = scene.create(names::mainmap, nullptr, Vec3(0.0f, 0.0f, -kApronLength));
    addYard(root, kApronLength);
    addProps(root, kApronLength, 10.0f, 30.0f, kLampPost);
}

// The tutorial piece: on a first run the hints ask for a right swipe (z 7.89), a left one (28), a
// jump (40) and a roll (55); each is met by the obstacles that need it, before the single start-up
// set 95 ahead.
struct Lesson {
    std::string_view prefab;
    int lane;
    float y;
    float z;
};
constexpr Lesson kLessons[] = {
    {prefabs::makeemtyshipdie1, 0, 1.6f, 24.0f}, {prefabs::makeemtyshipdie1, 1, 1.6f, 24.0f}, // go right
    {prefabs::makeemtyshipdie2, 2, 1.6f, 40.0f},                                              // go left
    {prefabs::makeembars_smore, 1, 0.5f, 54.0f}, {prefabs::makeembars_biger, 0, 2.0f, 54.0f}, // jump
    {prefabs::makeembars_biger, 2, 2.0f, 54.0f}, {prefabs::makeembars_big, 1, 1.4f, 70.0f},
    {prefabs::makeembars_biger, 0, 2.0f, 70.0f}, // roll
    {prefabs::makeembars_biger, 2, 2.0f, 70.0f},
};

SceneObject& buildTutorial(core::Scene& scene) {
    SceneObject& root = scene.create(names::maphd, nullptr, Vec3(0.0f), false);
    for (const Lesson& l : kLessons)
        scene.instantiate(l.prefab, Vec3(track::kLaneX[l.lane], l.y, l.z), core::Quat(1, 0, 0, 0), &root);
    return root;
}

// Three scenery variants far beyond the walls: a city skyline, green hills, a factory district.
// One is shown at a time; the tunnel is where it changes.
constexpr float kSceneryFrom = -100.0f;
constexpr float kSceneryTo = 700.0f;

SceneObject& buildScenery(core::Scene& scene, std::string_view name, float spacing, std::span<const Part> look) {
    SceneObject& root = scene.create(name, nullptr, Vec3(0.0f), false);
    addProps(root, kSceneryTo - kSceneryFrom, 0.0f, spacing, look);
    root.setPosition(Vec3(0.0f, 0.0f, kSceneryFrom));
    return root;
}
constexpr Part kSkyline[] = {
    {"tower", PrimitiveShape::Box, {30.0f, 14.0f, 0.0f}, {10.0f, 30.0f, 12.0f}, palette::skylineBlue},
    {"block", PrimitiveShape::Box, {24.0f, 7.0f, 18.0f}, {8.0f, 16.0f, 10.0f}, palette::skylineBlue},
};
constexpr Part kHills[] = {
    {"hill", PrimitiveShape::Sphere, {34.0f, 0.0f, 0.0f}, {40.0f, 22.0f, 40.0f}, palette::hillGreen},
    {"tree", PrimitiveShape::Capsule, {16.0f, 3.0f, 12.0f}, {3.0f, 7.0f, 3.0f}, palette::grassGreen},
};
constexpr Part kFactory[] = {
    {"hall", PrimitiveShape::Box, {28.0f, 6.0f, 0.0f}, {16.0f, 12.0f, 24.0f}, palette::brick},
    {"chimney", PrimitiveShape::Cylinder, {22.0f, 16.0f, 8.0f}, {2.5f, 32.0f, 2.5f}, palette::chimneyGrey},
};

} // namespace

void registerSectionPrefabs(core::Scene& scene) {
    scene.registerPrefab(prefabs::makesupwaymap3, [](SceneObject& root) {
        root.setName(names::mainmap);
        addYard(root, kPieceSection);
        addProps(root, kPieceSection, 5.0f, 10.0f, kFencePost);
    });
}

void buildSections(core::Scene& scene, Makesupway& track) {
    buildApron(scene);
    float waiting = kWaitingZ;
    const auto next = [&waiting] { return waiting -= kWaitingSpacing; };

    SceneObject& map1 = makeSection(scene, names::mainmap, kLongSection, next());
    addProps(map1, kLongSection, 5.0f, 30.0f, kLampPost);
    SceneObject& map2 = makeSection(scene, names::mainmap, kLongSection, next());
    addProps(map2, kLongSection, 15.0f, 30.0f, kSignal);
    SceneObject& map6 = makeSection(scene, names::mainmap, kSection, next());
    addProps(map6, kSection, 20.0f, 40.0f, kCanopy);
    SceneObject& map5 = makeSection(scene, names::mainmap, kSection, next());
    addProps(map5, kSection, 10.0f, 20.0f, kShed);

    track.makesupway = &track.object();
    track.addlocation = kAddlocation;
    track.Map1 = &map1;
    track.Map2 = &map2;
    track.Map6hamcho = &map6;
    track.Map5 = &map5;
    track.Map4 = &makeTunnel(scene, next());
    track.MapHowToPlay = &buildTutorial(scene);
    // Beside the sheds and under the canopy, in an outer lane each.
    track.hidecoin = {&addHiddenCoins(map5, track::kLaneX[0], 30.0f), &addHiddenCoins(map6, track::kLaneX[2], 45.0f)};
    track.tha1 = &buildScenery(scene, "tha1", 60.0f, kSkyline);
    track.th2 = &buildScenery(scene, "th2", 70.0f, kHills);
    track.th3 = &buildScenery(scene, "th3", 80.0f, kFactory);
}

} // namespace content
