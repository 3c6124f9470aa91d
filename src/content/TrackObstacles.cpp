// The obstacle templates the track assembler pools: parked cars (two liveries), the ramp car, the
// moving train, three barriers, the power pole and three bridges. Each is drawn from its placement
// origin (the y the obstacle sets give its kind) so that, placed, it stands on the ground.
//
// The faces follow one pattern: the sides are slabs 0.2 thick along the outside, the front face
// sits between them and 0.05 ahead of them, so a runner coming head-on meets the front (a crash)
// and one changing lanes into the obstacle meets a side (a stumble). Roofs and the tops of the
// barriers are landing surfaces, so a runner coming down onto them lands instead of crashing.

#include <cmath>
#include <numbers>

#include "content/TrackContent.hpp"
#include "content/TrackPieces.hpp"
#include "content/Visuals.hpp"
#include "core/scene/Scene.hpp"
#include "game/Vocabulary.hpp"
#include "track/Cotdien.hpp"
#include "track/Shipmuving.hpp"

namespace content {
namespace {

using core::PrimitiveShape;
using core::SceneObject;
using core::Vec3;
using track::Face;
using visuals::Part;
namespace palette = visuals::palette;

// Shared by the faces of every obstacle.
constexpr float kSlab = 0.2f;       // side slabs
constexpr float kFrontLead = 0.05f; // the front face stands this far ahead of the sides
constexpr float kTopSkin = 0.1f;    // landing surface on top of a barrier

// --- Cars: 2.3 wide, 7.8 long, from the ground to a roof at 3.2 (placed at y 1.6) -------------
constexpr float kCarY = 1.6f;
constexpr float kCarHalfWidth = 1.15f;
constexpr float kCarHalfLength = 3.9f;
constexpr float kCarBottom = track::kGroundTop - kCarY; // down to the ground: nothing rolls under
constexpr float kCarRoof = track::kRoofTop - kCarY;
constexpr float kRoofDepth = 0.25f;
constexpr float kCarRoofUnder = kCarRoof - kRoofDepth;
constexpr float kFrontDepth = 0.5f;
constexpr float kHeadStrip = 0.5f; // the walkable head at the front of the roof
constexpr float kInnerHalfWidth = kCarHalfWidth - kSlab;

// The faces of a car, in its own frame; also the moving part of the moving train.
void addCarFaces(SceneObject& car) {
    const float bodyHeight = kCarRoofUnder - kCarBottom;
    const float bodyY = (kCarRoofUnder + kCarBottom) * 0.5f;
    const float front = -kCarHalfLength;
    const float sideFront = front + kFrontLead;
    const float sideLength = kCarHalfLength - sideFront;
    const float roofY = kCarRoof - kRoofDepth * 0.5f;
    const float mainRoofFront = front + kHeadStrip;
    const Face faces[] = {
        {"front", tags::die, Vec3(0.0f, bodyY, front + kFrontDepth * 0.5f),
         Vec3(2.0f * kInnerHalfWidth, bodyHeight, kFrontDepth)},
        {"sideleft", tags::ship, Vec3(-kCarHalfWidth + kSlab * 0.5f, bodyY, sideFront + sideLength * 0.5f),
         Vec3(kSlab, bodyHeight, sideLength)},
        {"sideright", tags::ship, Vec3(kCarHalfWidth - kSlab * 0.5f, bodyY, sideFront + sideLength * 0.5f),
         Vec3(kSlab, bodyHeight, sideLength)},
        {"headship", tags::headship, Vec3(0.0f, roofY, front + kHeadStrip * 0.5f),
         Vec3(2.0f * kCarHalfWidth, kRoofDepth, kHeadStrip)},
        {"roof", tags::mai, Vec3(0.0f, roofY, (mainRoofFront + kCarHalfLength) * 0.5f),
         Vec3(2.0f * kCarHalfWidth, kRoofDepth, kCarHalfLength - mainRoofFront)},
    };
    track::addFaces(car, faces);
}

// A car's look: the body in its livery on dark bogies, a grey roof, a windscreen and two lamps at
// the front so the head reads from afar.
void addCarLook(SceneObject& car, const core::Colour& livery) {
    constexpr float kBogieHeight = 0.3f;
    const float bodyBottom = kCarBottom + kBogieHeight;
    const float bodyTop = kCarRoofUnder;
    const float front = -kCarHalfLength;
    const Part parts[] = {
        {"body", PrimitiveShape::Box, Vec3(0.0f, (bodyBottom + bodyTop) * 0.5f, 0.0f),
         Vec3(2.0f * kCarHalfWidth, bodyTop - bodyBottom, 2.0f * kCarHalfLength), livery},
        {"roofmesh", PrimitiveShape::Box, Vec3(0.0f, kCarRoof - kRoofDepth * 0.5f, 0.0f),
         Vec3(2.0f * kCarHalfWidth, kRoofDepth, 2.0f * kCarHalfLength), palette::roofGrey},
        {"bogies", PrimitiveShape::Box, Vec3(0.0f, kCarBottom + kBogieHeight * 0.5f, 0.0f),
         Vec3(1.8f, kBogieHeight, 2.0f * kCarHalfLength - 0.6f), palette::black},
        {"windscreen", PrimitiveShape::Box, Vec3(0.0f, kCarRoofUnder - 0.6f, front - 0.01f), Vec3(1.7f, 0.7f, 0.04f),
         palette::windowBlue},
        {"lamps", PrimitiveShape::Box, Vec3(0.0f, bodyBottom + 0.35f, front - 0.01f), Vec3(1.6f, 0.18f, 0.04f),
         palette::lampYellow},
    };
    visuals::addParts(car, parts);
}

void buildCar(SceneObject& root, const core::Colour& livery) {
    addCarFaces(root);
    addCarLook(root, livery);
}

// The moving train: the root is the anchor; its child "tauchetdi" is the car that runs at the
// runner and is put back on the anchor afterwards.
void buildMovingTrain(SceneObject& root) {
    SceneObject& car = root.scene().create(names::tauchetdi, &root);
    buildCar(car, palette::trainOrange);
    root.add<Shipmuving>();
}

// --- Ramp car: a ramp from the ground up to the roof (3.2), then the car (placed at y 0.6) -----
constexpr float kRampCarY = 0.6f;
constexpr float kRampBottom = track::kGroundTop - kRampCarY;
constexpr float kRampRoof = track::kRoofTop - kRampCarY;
constexpr float kRampLength = 5.4f; // along z, from the car's front
constexpr float kRampThickness = 0.5f;
constexpr float kCrestStep = 0.05f; // the slope's end stands this far under the roof

void buildRampCar(SceneObject& root) {
    core::Scene& scene = root.scene();
    const float front = -kCarHalfLength;
    const float rampEnd = front + kRampLength;
    // The slope ends a little under the roof: the runner at the crest steps up onto the roof's edge
    // instead of being thrown up off the ramp's corner.
    const float slopeTop = kRampRoof - kCrestStep;
    const float rise = slopeTop - kRampBottom;
    const float slope = std::atan2(rise, kRampLength);
    const float alongSlope = std::hypot(rise, kRampLength);
    // The ramp is a box tilted about x whose top face runs from the ground at the front to the crest.
    const Vec3 topMiddle{0.0f, (kRampBottom + slopeTop) * 0.5f, (front + rampEnd) * 0.5f};
    const Vec3 normal{0.0f, std::cos(slope), -std::sin(slope)};
    SceneObject& ramp = scene.create("ramp", &root, topMiddle - normal * (kRampThickness * 0.5f));
    ramp.setEulerAngles(Vec3(-slope * 180.0f / std::numbers::pi_v<float>, 0.0f, 0.0f));
    ramp.setTag(tags::upcamera);
    const Vec3 rampSize{2.0f * kCarHalfWidth, kRampThickness, alongSlope};
    ramp.addBox(Vec3(0.0f), rampSize);
    visuals::addPart(ramp, {"rampmesh", PrimitiveShape::Box, Vec3(0.0f), rampSize, palette::rampGreen});

    // The car behind the ramp, and side slabs under the upper half of the ramp (below its surface).
    const float roofUnder = kRampRoof - kRoofDepth;
    const float carLength = kCarHalfLength - rampEnd;
    const float carMiddle = (rampEnd + kCarHalfLength) * 0.5f;
    const float carBodyY = (roofUnder + kRampBottom) * 0.5f;
    const float lowSideFront = (front + rampEnd) * 0.5f;
    const float lowSideTop = topMiddle.y - kFrontLead;
    const float lowSideLength = rampEnd - lowSideFront;
    const float lowSideY = (lowSideTop + kRampBottom) * 0.5f;
    const float slabX = kCarHalfWidth - kSlab * 0.5f;
    const Face faces[] = {
        {"roof", tags::mai, Vec3(0.0f, kRampRoof - kRoofDepth * 0.5f, carMiddle),
         Vec3(2.0f * kCarHalfWidth, kRoofDepth, carLength)},
        {"sideleft", tags::shipnotdie, Vec3(-slabX, carBodyY, carMiddle),
         Vec3(kSlab, roofUnder - kRampBottom, carLength)},
        {"sideright", tags::shipnotdie, Vec3(slabX, carBodyY, carMiddle),
         Vec3(kSlab, roofUnder - kRampBottom, carLength)},
        {"rampleft", tags::shipnotdie, Vec3(-slabX, lowSideY, lowSideFront + lowSideLength * 0.5f),
         Vec3(kSlab, lowSideTop - kRampBottom, lowSideLength)},
        {"rampright", tags::shipnotdie, Vec3(slabX, lowSideY, lowSideFront + lowSideLength * 0.5f),
         Vec3(kSlab, lowSideTop - kRampBottom, lowSideLength)},
    };
    track::addFaces(root, faces);
    const Part parts[] = {
        {"body", PrimitiveShape::Box, Vec3(0.0f, carBodyY, carMiddle),
         Vec3(2.0f * kCarHalfWidth, roofUnder - kRampBottom, carLength), palette::rampGreen},
        {"roofmesh", PrimitiveShape::Box, Vec3(0.0f, kRampRoof - kRoofDepth * 0.5f, carMiddle),
         Vec3(2.0f * kCarHalfWidth, kRoofDepth, carLength), palette::roofGrey},
    };
    visuals::addParts(root, parts);
}

// --- Barriers: 2.3 wide, 0.4 deep, standing on the ground ----------------------------------------
constexpr float kBarrierHalfWidth = 1.15f;
constexpr float kBarrierDepth = 0.4f;

// A barrier whose blocking part runs from `low` to `high` (in its frame), between two legs (its
// side faces) from the ground, with a landing strip on top. The low barrier blocks from the
// ground; the high and tall barriers' boards leave room to roll under.
void buildBarrier(SceneObject& root, float y, float low, float high, const core::Colour& stripe) {
    const float ground = track::kGroundTop - y;
    const float inner = kBarrierHalfWidth - kSlab;
    const float top = high - kTopSkin;
    const float frontDepth = kBarrierDepth + kFrontLead;
    const float slabX = kBarrierHalfWidth - kSlab * 0.5f;
    const Face faces[] = {
        {"front", tags::die, Vec3(0.0f, (low + top) * 0.5f, -kFrontLead * 0.5f),
         Vec3(2.0f * inner, top - low, frontDepth)},
        {"sideleft", tags::thanhchan, Vec3(-slabX, (ground + top) * 0.5f, 0.0f),
         Vec3(kSlab, top - ground, kBarrierDepth)},
        {"sideright", tags::thanhchan, Vec3(slabX, (ground + top) * 0.5f, 0.0f),
         Vec3(kSlab, top - ground, kBarrierDepth)},
        {"top", tags::wall, Vec3(0.0f, high - kTopSkin * 0.5f, 0.0f),
         Vec3(2.0f * kBarrierHalfWidth, kTopSkin, kBarrierDepth)},
    };
    track::addFaces(root, faces);
    const Part parts[] = {
        {"board", PrimitiveShape::Box, Vec3(0.0f, (low + high) * 0.5f, 0.0f),
         Vec3(2.0f * inner, high - low, kBarrierDepth * 0.5f), palette::barrierWhite},
        {"stripe", PrimitiveShape::Box, Vec3(0.0f, (low + high) * 0.5f, -kBarrierDepth * 0.25f - 0.01f),
         Vec3(2.0f * inner, (high - low) * 0.4f, 0.02f), stripe},
        {"legleft", PrimitiveShape::Box, Vec3(-slabX, (ground + high) * 0.5f, 0.0f),
         Vec3(kSlab, high - ground, kBarrierDepth), palette::steel},
        {"legright", PrimitiveShape::Box, Vec3(slabX, (ground + high) * 0.5f, 0.0f),
         Vec3(kSlab, high - ground, kBarrierDepth), palette::steel},
    };
    visuals::addParts(root, parts);
}

// Low (jump it): from the ground to 1.0, placed at y 0.5. High (roll under or jump): a bar from 1.0
// to 1.8, placed at 1.4. Tall (roll under it; too tall to jump): a board from 1.0 to 4.0, placed at
// 2 (one standing on the ground would wall in set 10's third row, whose other lanes hold cars).
constexpr float kLowY = 0.5f, kLowTop = 1.0f;
constexpr float kHighY = 1.4f, kHighBarBottom = 1.0f, kHighBarTop = 1.8f;
constexpr float kTallY = 2.0f, kTallBottom = 1.0f, kTallTop = 4.0f;

// --- Power pole: 0.3 thick, 4 tall, between two lanes (placed at y 2), a blinking lamp "cd" -----
constexpr float kPoleY = 2.0f;
constexpr float kPoleTop = 4.0f;
constexpr float kPoleThickness = 0.3f;

void buildPowerPole(SceneObject& root) {
    const float ground = track::kGroundTop - kPoleY;
    const float top = kPoleTop - kPoleY;
    const Vec3 size{kPoleThickness, top - ground, kPoleThickness};
    const Vec3 centre{0.0f, (ground + top) * 0.5f, 0.0f};
    SceneObject& pole = track::addFace(root, {"pole", tags::thanhchan, centre, size});
    visuals::addPart(pole, {"polemesh", PrimitiveShape::Cylinder, Vec3(0.0f), size, palette::poleBrown});
    const Part arm{"arm", PrimitiveShape::Box, Vec3(0.0f, top - 0.3f, 0.0f), Vec3(2.2f, 0.12f, 0.12f),
                   palette::poleBrown};
    visuals::addPart(root, arm);
    SceneObject& lamp = root.scene().create(names::cd, &root, Vec3(0.0f, top + 0.15f, 0.0f));
    visuals::addPart(lamp, {"lampmesh", PrimitiveShape::Sphere, Vec3(0.0f), Vec3(0.35f), palette::lampYellow});
    root.add<Cotdien>();
}

// --- Bridges: a deck high above the yard (placed at y 2.4) on pillars ------------------------------
constexpr float kBridgeY = 2.4f;
constexpr float kDeckBottom = 6.0f;
constexpr float kDeckThickness = 1.0f;
constexpr float kDeckHalfWidth = 5.0f;
constexpr float kPillarDepth = 1.0f;
// Pillars between the lanes, a whole lane wide, and outside the walls.
constexpr float kThinPillar = 0.5f;
constexpr float kLanePillar = 2.3f;
constexpr float kBetweenLanesX = 1.25f;
constexpr float kOutsideX = 4.6f;

struct Pillar {
    float x;
    float width;
};

// A pillar's faces: its sides "cau", its front "die" between them and a little ahead.
void addPillar(SceneObject& root, const Pillar& p) {
    const float ground = track::kGroundTop - kBridgeY;
    const float top = kDeckBottom - kBridgeY;
    const float y = (ground + top) * 0.5f;
    const float h = top - ground;
    const float slab = std::min(kSlab, p.width * 0.25f);
    const float inner = p.width - 2.0f * slab;
    const float slabX = (p.width - slab) * 0.5f;
    const Face faces[] = {
        {"pillarfront", tags::die, Vec3(p.x, y, -kFrontLead * 0.5f), Vec3(inner, h, kPillarDepth + kFrontLead)},
        {"pillarleft", tags::cau, Vec3(p.x - slabX, y, 0.0f), Vec3(slab, h, kPillarDepth)},
        {"pillarright", tags::cau, Vec3(p.x + slabX, y, 0.0f), Vec3(slab, h, kPillarDepth)},
    };
    track::addFaces(root, faces);
    visuals::addPart(root, {"pillarmesh", PrimitiveShape::Box, Vec3(p.x, y, 0.0f), Vec3(p.width, h, kPillarDepth),
                            palette::concrete});
}

void buildBridge(SceneObject& root, std::span<const Pillar> pillars) {
    for (const Pillar& p : pillars)
        addPillar(root, p);
    const float deckY = kDeckBottom + kDeckThickness * 0.5f - kBridgeY;
    const Part deck{"deck", PrimitiveShape::Box, Vec3(0.0f, deckY, 0.0f),
                    Vec3(2.0f * kDeckHalfWidth, kDeckThickness, kPillarDepth + 1.0f), palette::concrete};
    visuals::addPart(root, deck);
}

constexpr Pillar kBridgeBetweenLanes[] = {
    {-kBetweenLanesX, kThinPillar}, {kBetweenLanesX, kThinPillar}, {-kOutsideX, kThinPillar}, {kOutsideX, kThinPillar}};
constexpr Pillar kBridgeLeftLane[] = {{track::kLaneX[0], kLanePillar}, {kOutsideX, kThinPillar}};
constexpr Pillar kBridgeRightLane[] = {{-kOutsideX, kThinPillar}, {track::kLaneX[2], kLanePillar}};

} // namespace

void registerObstaclePrefabs(core::Scene& scene) {
    scene.registerPrefab(prefabs::makeemtyshipdie1, [](SceneObject& root) { buildCar(root, palette::carMaroon); });
    scene.registerPrefab(prefabs::makeemtyshipdie2, [](SceneObject& root) { buildCar(root, palette::carNavy); });
    scene.registerPrefab(prefabs::makeemtyshipdiemuving, buildMovingTrain);
    scene.registerPrefab(prefabs::makeemtyship, buildRampCar);
    scene.registerPrefab(prefabs::makeembars_smore, [](SceneObject& root) {
        buildBarrier(root, kLowY, track::kGroundTop - kLowY, kLowTop - kLowY, palette::barrierRed);
    });
    scene.registerPrefab(prefabs::makeembars_big, [](SceneObject& root) {
        buildBarrier(root, kHighY, kHighBarBottom - kHighY, kHighBarTop - kHighY, palette::barrierYellow);
    });
    scene.registerPrefab(prefabs::makeembars_biger, [](SceneObject& root) {
        buildBarrier(root, kTallY, kTallBottom - kTallY, kTallTop - kTallY, palette::barrierRed);
    });
    scene.registerPrefab(prefabs::powerpoles, buildPowerPole);
    scene.registerPrefab(prefabs::makeembridge, [](SceneObject& root) { buildBridge(root, kBridgeBetweenLanes); });
    scene.registerPrefab(prefabs::makeembridgeleft, [](SceneObject& root) { buildBridge(root, kBridgeLeftLane); });
    scene.registerPrefab(prefabs::makeembridgerigh, [](SceneObject& root) { buildBridge(root, kBridgeRightLane); });
}

} // namespace content
