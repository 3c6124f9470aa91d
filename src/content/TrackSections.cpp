// The track's sections: a ground 9 wide with three ballasted lanes and side walls, as long as the
// section's advance in the ring (90 for Map1 and Map2, 40 for each piece of a two-piece section, 80
// for the others), starting at the section's own z. Each section has props of its own so the ring
// reads as different places; the tunnel Map4 carries the "backmap" zone. Sections wait switched
// off far behind the start until the assembler lays them.

#include <span>

#include <glm/gtc/matrix_transform.hpp>

#include "content/PickupContent.hpp"
#include "content/TrackContent.hpp"
#include "content/TrackPieces.hpp"
#include "content/Visuals.hpp"
#include "core/scene/Scene.hpp"
#include "game/Vocabulary.hpp"
#include "track/Makesupway.hpp"

namespace content {
namespace {

using core::SceneObject;
using core::Vec3;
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
constexpr float kRailGauge = 1.4f;
constexpr Vec3 kRailSize{0.08f, 0.1f, 1.0f};
// The sleepers lie this far apart along the track (one in each repeat of the bed's texture).
constexpr float kSleeperPitch = 0.7f;

// The street beyond the walls reaches this far from the middle of the track.
constexpr float kOutsideGround = 20.0f;

// The yard is laid in stretches of this length, each a copy of one mesh, so that each is culled,
// and drawn near or from afar, on its own.
constexpr float kStretch = 10.0f;

// What a section's walls look like: cast panels side by side in two shades, on a darker plinth,
// under a coping. They are plain colours: the walls fill a third of the screen, and a texture on
// them would cost the software rasterizer half as much again on every one of those pixels.
struct WallLook {
    core::Colour panel;
    core::Colour otherPanel;
    core::Colour plinth;
    core::Colour coping;
};
constexpr WallLook kBrickWall{
    palette::brick, {0.55f, 0.27f, 0.2f, 1.0f}, {0.36f, 0.2f, 0.16f, 1.0f}, palette::concrete};
constexpr WallLook kConcreteWall{
    palette::concrete, {0.64f, 0.62f, 0.57f, 1.0f}, {0.45f, 0.44f, 0.42f, 1.0f}, palette::chimneyGrey};
constexpr WallLook kDarkWall{
    palette::wallDark, {0.22f, 0.22f, 0.24f, 1.0f}, {0.12f, 0.12f, 0.13f, 1.0f}, palette::darkSteel};
// The panels' width and the plinth's height.
constexpr float kWallPanel = 2.5f;
constexpr float kPlinth = 0.6f;

// One stretch of the yard from its origin along +z: the gravel ground between the walls, a bed of
// ballast and sleepers under each lane with its two rails, and the walls' faces and copings.
void yardStretch(core::MeshBuilder& b, const WallLook& wall) {
    const float top = track::kGroundTop;
    const float halfGround = track::kWallInnerX;
    const float z0 = 0.0f, z1 = kStretch;
    // the ground is laid in strips that do not overlap, so each pixel of it is drawn once: gravel
    // between the beds and along the walls, a bed of ballast and sleepers under each lane
    const float h = kBallastWidth * 0.5f;
    const core::Paint gravel(palette::ballastBrown, core::Texture::Gravel, core::Vec2(2.0f));
    float from = -halfGround;
    for (const float x : track::kLaneX) {
        b.panel(Vec3(from, top, z0), Vec3(from, top, z1), Vec3(x - h, top, z1), Vec3(x - h, top, z0), gravel);
        from = x + h;
    }
    b.panel(Vec3(from, top, z0), Vec3(from, top, z1), Vec3(halfGround, top, z1), Vec3(halfGround, top, z0), gravel);
    const float bed = top;
    const core::Paint steel = core::Paint(palette::steel).glinting();
    for (const float x : track::kLaneX) {
        // the bed's texture: across the bed once, along it a sleeper a repeat
        const core::MeshBuilder::Frame lane(b, glm::translate(core::Mat4(1.0f), Vec3(x - h, 0.0f, 0.0f)));
        b.panel(Vec3(0.0f, bed, z0), Vec3(0.0f, bed, z1), Vec3(2.0f * h, bed, z1), Vec3(2.0f * h, bed, z0),
                core::Paint(palette::white, core::Texture::TrackBed, core::Vec2(2.0f * h, kSleeperPitch)));
        for (const float rail : {h - kRailGauge * 0.5f, h + kRailGauge * 0.5f}) {
            const float r = kRailSize.x * 0.5f, railTop = bed + kRailSize.y;
            b.panel(Vec3(rail - r, railTop, z0), Vec3(rail - r, railTop, z1), Vec3(rail + r, railTop, z1),
                    Vec3(rail + r, railTop, z0), steel);
            if (!b.detailed()) continue;
            b.panel(Vec3(rail - r, bed, z0), Vec3(rail - r, bed, z1), Vec3(rail - r, railTop, z1),
                    Vec3(rail - r, railTop, z0), palette::darkSteel);
            b.panel(Vec3(rail + r, bed, z0), Vec3(rail + r, railTop, z0), Vec3(rail + r, railTop, z1),
                    Vec3(rail + r, bed, z1), palette::darkSteel);
        }
    }
    for (const float side : {-1.0f, 1.0f}) {
        const float x = side * track::kWallInnerX, wallTop = top + kWallHeight;
        const float outer = side * (track::kWallInnerX + kWallThickness);
        const auto face = [&](float za, float zb, float ya, float yb, const core::Colour& colour) {
            const Vec3 a(x, ya, za), c(x, yb, zb);
            if (side < 0.0f)
                b.panel(a, Vec3(x, yb, za), c, Vec3(x, ya, zb), colour);
            else
                b.panel(a, Vec3(x, ya, zb), c, Vec3(x, yb, za), colour);
        };
        face(z0, z1, top, top + kPlinth, wall.plinth);
        for (float z = z0; z < z1; z += kWallPanel)
            face(z, z + kWallPanel, top + kPlinth, wallTop,
                 static_cast<int>(z / kWallPanel) % 2 == 0 ? wall.panel : wall.otherPanel);
        // the coping along the wall's top: its top and the edge facing the track
        const float lip = x - side * 0.15f, copingTop = wallTop + 0.2f;
        const Vec3 t0(lip, copingTop, z0), t1(lip, copingTop, z1), o0(outer, copingTop, z0), o1(outer, copingTop, z1);
        const Vec3 e0(lip, wallTop, z0), e1(lip, wallTop, z1);
        if (side < 0.0f) {
            b.panel(o0, o1, t1, t0, wall.coping);
            b.panel(e0, t0, t1, e1, wall.coping);
        } else {
            b.panel(t0, t1, o1, o0, wall.coping);
            b.panel(e0, e1, t1, t0, wall.coping);
        }
        // the street beyond the wall, at its top, which the city stands on
        const float far = side * kOutsideGround;
        const core::Paint asphalt(palette::chimneyGrey, core::Texture::Gravel, core::Vec2(3.0f));
        if (side < 0.0f)
            b.panel(Vec3(far, wallTop, z0), Vec3(far, wallTop, z1), Vec3(outer, wallTop, z1), Vec3(outer, wallTop, z0),
                    asphalt);
        else
            b.panel(Vec3(outer, wallTop, z0), Vec3(outer, wallTop, z1), Vec3(far, wallTop, z1), Vec3(far, wallTop, z0),
                    asphalt);
    }
}

constexpr core::MeshSource kBrickYard{[](core::MeshBuilder& b) { yardStretch(b, kBrickWall); }};
constexpr core::MeshSource kConcreteYard{[](core::MeshBuilder& b) { yardStretch(b, kConcreteWall); }};
constexpr core::MeshSource kDarkYard{[](core::MeshBuilder& b) { yardStretch(b, kDarkWall); }};

// Ground, walls, ballast and rails of a section `length` long from its origin: the colliders of the
// ground and the walls, and the yard's stretches.
void addYard(SceneObject& root, float length, const core::MeshSource& stretch) {
    core::Scene& scene = root.scene();
    const float mid = length * 0.5f;
    track::addFace(root, {"ground", tags::wall, Vec3(0.0f, track::kGroundTop - kGroundDepth * 0.5f, mid),
                          Vec3(track::kGroundWidth, kGroundDepth, length)});
    // A side wall is a stumble, like a barrier's side: swiping outward from an outer lane bounces
    // the runner back onto its lane.
    for (const float side : {-1.0f, 1.0f}) {
        const Vec3 at{side * (track::kWallInnerX + kWallThickness * 0.5f), track::kGroundTop + kWallHeight * 0.5f, mid};
        const Vec3 size{kWallThickness, kWallHeight, length};
        track::addFace(root, {side < 0.0f ? "wallleft" : "wallright", tags::thanhchan, at, size});
    }
    for (float z = 0.0f; z < length; z += kStretch)
        visuals::addLook(scene.create("yard", &root, Vec3(0.0f, 0.0f, z)), stretch).clearsTheView = false;
}

// A prop standing beside the track, built for the right (+x) side, every `spacing` from `first`;
// its copy on the left is turned about, facing the track from there.
void addProps(SceneObject& root, float length, float first, float spacing, const core::MeshSource& prop) {
    core::Scene& scene = root.scene();
    for (float z = first; z < length; z += spacing)
        for (const float side : {-1.0f, 1.0f}) {
            SceneObject& o = scene.create("prop", &root, Vec3(0.0f, 0.0f, z));
            if (side < 0.0f) o.setLocalEulerAngles(Vec3(0.0f, 180.0f, 0.0f));
            visuals::addLook(o, prop).clearsTheView = false;
        }
}

// Beyond the walls, at the height of their tops, lies the city's street level: the yard runs in a
// cutting below it, so from the track only the walls and what rises above the street show, and
// nothing stands behind a wall to be drawn for nothing.
constexpr float kStreet = track::kGroundTop + kWallHeight;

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

// On the street along the cutting: lamp posts leaning their lamps out over the yard (Map1 and the
// apron), signal posts (Map2), brick sheds (Map5), a station's hall with its roof reaching out over
// the track (Map6hamcho) and a railing along the two-piece sections.
constexpr core::MeshSource kLampPost{[](core::MeshBuilder& b) {
    const core::Vec2 post[] = {{0.12f, 0.0f}, {0.06f, 4.2f}};
    b.lathe(post, Vec3(5.3f, kStreet, 0.0f), palette::darkSteel, b.detailed() ? 6 : 4);
    b.box(Vec3(4.6f, kStreet + 4.2f, 0.0f), Vec3(1.5f, 0.08f, 0.1f), palette::darkSteel);
    b.box(Vec3(3.95f, kStreet + 4.1f, 0.0f), Vec3(0.45f, 0.16f, 0.3f), palette::darkSteel);
    b.box(Vec3(3.95f, kStreet + 4.01f, 0.0f), Vec3(0.36f, 0.03f, 0.24f), core::Paint(palette::lampYellow).glinting());
}};
constexpr core::MeshSource kSignal{[](core::MeshBuilder& b) {
    b.box(Vec3(5.4f, kStreet + 1.6f, 0.0f), Vec3(0.2f, 3.2f, 0.2f), palette::black);
    b.roundedBox(Vec3(5.4f, kStreet + 2.8f, -0.15f), Vec3(0.45f, 1.0f, 0.2f), 0.06f, palette::black);
    b.sphere(Vec3(5.4f, kStreet + 3.05f, -0.26f), Vec3(0.22f, 0.22f, 0.08f), core::Paint(palette::signalRed).glinting(),
             8, 4);
    b.sphere(Vec3(5.4f, kStreet + 2.6f, -0.26f), Vec3(0.22f, 0.22f, 0.08f), palette::darkSteel, 8, 4);
}};
constexpr core::MeshSource kShed{[](core::MeshBuilder& b) {
    b.box(Vec3(8.0f, kStreet + 2.7f, 0.0f), Vec3(5.0f, 5.4f, 9.0f),
          core::Paint(palette::brick, core::Texture::Brick, core::Vec2(1.2f, 0.6f)));
    const core::Vec2 roof[] = {{-2.8f, 0.0f}, {2.8f, 0.0f}, {0.0f, 1.4f}};
    const core::MeshBuilder::Frame ridge(b, glm::translate(core::Mat4(1.0f), Vec3(8.0f, kStreet + 5.4f, 0.0f)));
    b.extrusion(roof, -4.8f, 4.8f, core::Paint(palette::roofGrey, core::Texture::Metal, core::Vec2(1.0f)));
}};
constexpr core::MeshSource kStation{[](core::MeshBuilder& b) {
    b.box(Vec3(9.0f, kStreet + 3.0f, 0.0f), Vec3(5.0f, 6.0f, 20.0f),
          core::Paint(palette::concrete, core::Texture::Windows, core::Vec2(2.5f, 3.0f)));
    b.box(Vec3(6.2f, kStreet + 3.6f, 0.0f), Vec3(5.4f, 0.3f, 18.0f),
          core::Paint(palette::roofGrey, core::Texture::Metal, core::Vec2(1.2f)));
    b.box(Vec3(3.55f, kStreet + 3.35f, 0.0f), Vec3(0.1f, 0.3f, 18.0f), palette::barrierYellow);
    for (const float z : {-7.5f, 0.0f, 7.5f})
        b.cylinder(Vec3(5.6f, kStreet + 1.75f, z), 0.22f, 3.5f, palette::steel, b.detailed() ? 8 : 5);
}};
constexpr core::MeshSource kRailing{[](core::MeshBuilder& b) {
    b.box(Vec3(4.4f, kStreet + 0.9f, 0.0f), Vec3(0.1f, 1.4f, 0.1f), palette::steel);
    b.box(Vec3(4.4f, kStreet + 1.5f, 2.5f), Vec3(0.06f, 0.06f, 5.0f), palette::steel);
}};

// Buildings along the street, a row on each side of a section: blocks of flats and offices side by
// side, each with its rows of windows, in varied colours and heights, over the walls. Their fronts
// stand in one line facing the track and each meets the next, so no building stands behind another
// to be drawn for nothing: a row is its fronts, its roofs, and the faces where a taller building
// rises above the one before it.
struct Building {
    float length; // along the track, from where the one before it ends
    float height; // above the street
    core::Colour colour;
};
constexpr float kRowFront = 7.5f; // the fronts' distance from the middle of the track
constexpr float kRowDepth = 8.0f;
void buildingRow(core::MeshBuilder& b, std::span<const Building> row) {
    const float x0 = kRowFront, x1 = kRowFront + kRowDepth;
    float z = 0.0f, before = 0.0f;
    for (const Building& k : row) {
        const float z1 = z + k.length, top = kStreet + k.height;
        const core::Paint windows(k.colour, core::Texture::Windows, core::Vec2(3.0f, 3.2f));
        // the front, facing the track (-x), and the roof
        b.panel(Vec3(x0, kStreet, z), Vec3(x0, kStreet, z1), Vec3(x0, top, z1), Vec3(x0, top, z), windows);
        b.panel(Vec3(x0, top, z), Vec3(x0, top, z1), Vec3(x1, top, z1), Vec3(x1, top, z), palette::chimneyGrey);
        // where it rises above the one before it, its end faces the way the track comes from
        if (k.height > before) {
            const float from = kStreet + before;
            b.panel(Vec3(x0, from, z), Vec3(x0, top, z), Vec3(x1, top, z), Vec3(x1, from, z), windows);
        }
        if (b.detailed())
            b.box(Vec3(x0 + 0.1f, top + 0.15f, (z + z1) * 0.5f), Vec3(0.3f, 0.3f, k.length), palette::concrete);
        before = k.height;
        z = z1;
    }
}
constexpr Building kTownRow[] = {
    {10.0f, 10.0f, {0.86f, 0.8f, 0.66f, 1.0f}},
    {10.0f, 15.0f, {0.62f, 0.7f, 0.78f, 1.0f}},
    {9.0f, 7.0f, {0.8f, 0.56f, 0.46f, 1.0f}},
    {11.0f, 19.0f, {0.9f, 0.88f, 0.84f, 1.0f}},
};
constexpr core::MeshSource kTownBlock{[](core::MeshBuilder& b) { buildingRow(b, kTownRow); }};
// The row repeats every this many metres along a section.
constexpr float kTownSpacing = 40.0f;

void addTown(SceneObject& root, float length) { addProps(root, length, 0.0f, kTownSpacing, kTownBlock); }

SceneObject& makeSection(core::Scene& scene, std::string_view rootName, float length, float waitingZ,
                         const core::MeshSource& yard) {
    SceneObject& root = scene.create(rootName, nullptr, Vec3(0.0f, 0.0f, waitingZ), false);
    addYard(root, length, yard);
    return root;
}

// The tunnel: the yard under a roof between high walls, a portal at each end, and the "backmap"
// zone filling it (the camera lowers inside; entering it lays the tunnel's own coin lines).
constexpr float kTunnelRoofY = 7.5f;
constexpr float kTunnelWallHeight = 8.0f;
constexpr float kPortalDepth = 1.5f;

// The tunnel's lining: a dark vault over the yard between high walls, a brick portal at each end.
constexpr core::MeshSource kTunnelLining{[](core::MeshBuilder& b) {
    const core::Paint lining(palette::tunnelDark, core::Texture::Concrete, core::Vec2(3.0f));
    const core::Paint portal(palette::brick, core::Texture::Brick, core::Vec2(1.2f, 0.6f));
    const float mid = kSection * 0.5f;
    b.box(Vec3(0.0f, kTunnelRoofY + 0.5f, mid), Vec3(11.0f, 1.0f, kSection), lining);
    for (const float side : {-1.0f, 1.0f})
        b.box(Vec3(side * 5.2f, kTunnelWallHeight * 0.5f, mid), Vec3(1.6f, kTunnelWallHeight, kSection), lining);
    for (const float z : {kPortalDepth * 0.5f, kSection - kPortalDepth * 0.5f})
        b.box(Vec3(0.0f, kTunnelRoofY + 1.5f, z), Vec3(13.0f, 3.0f, kPortalDepth), portal);
}};

SceneObject& makeTunnel(core::Scene& scene, float waitingZ) {
    SceneObject& root = makeSection(scene, names::map4, kSection, waitingZ, kDarkYard);
    const float mid = kSection * 0.5f;
    visuals::addLook(root, kTunnelLining).clearsTheView = false;
    SceneObject& zone = scene.create("backmapzone", &root, Vec3(0.0f, track::kGroundTop + kWallHeight * 0.5f, mid));
    zone.setTag(tags::backmap);
    zone.addBox(Vec3(0.0f), Vec3(2.0f * track::kWallInnerX, kWallHeight, kSection), true);
    return root;
}

// The apron behind the start, where the menu and the camera intro look: it is never moved.
constexpr float kApronLength = 100.0f;

void buildApron(core::Scene& scene) {
    SceneObject& root = scene.create(names::mainmap, nullptr, Vec3(0.0f, 0.0f, -kApronLength));
    addYard(root, kApronLength, kBrickYard);
    addProps(root, kApronLength, 10.0f, 30.0f, kLampPost);
    addTown(root, kApronLength);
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

SceneObject& buildScenery(core::Scene& scene, std::string_view name, float spacing, const core::MeshSource& look) {
    SceneObject& root = scene.create(name, nullptr, Vec3(0.0f), false);
    addProps(root, kSceneryTo - kSceneryFrom, 0.0f, spacing, look);
    root.setPosition(Vec3(0.0f, 0.0f, kSceneryFrom));
    return root;
}
// A city's towers, faint with distance, their windows in rows.
constexpr core::MeshSource kSkyline{[](core::MeshBuilder& b) {
    b.box(Vec3(30.0f, kStreet + 15.0f, 0.0f), Vec3(10.0f, 30.0f, 12.0f),
          core::Paint(palette::skylineBlue, core::Texture::Windows, core::Vec2(4.0f)));
    b.box(Vec3(24.0f, kStreet + 8.0f, 18.0f), Vec3(8.0f, 16.0f, 10.0f),
          core::Paint(palette::skylineBlue, core::Texture::Windows, core::Vec2(4.0f)));
    b.box(Vec3(30.0f, kStreet + 32.0f, 0.0f), Vec3(0.3f, 4.0f, 0.3f), palette::darkSteel);
}};
// Green hills with a few trees before them.
constexpr core::MeshSource kHills{[](core::MeshBuilder& b) {
    b.sphere(Vec3(34.0f, kStreet, 0.0f), Vec3(40.0f, 22.0f, 40.0f), palette::hillGreen, 10, 5);
    const core::Vec2 crown[] = {{1.8f, 0.0f}, {0.0f, 6.0f}};
    b.lathe(crown, Vec3(16.0f, kStreet + 1.0f, 12.0f), palette::grassGreen, 6);
    b.cylinder(Vec3(16.0f, kStreet + 0.5f, 12.0f), 0.5f, 1.0f, palette::poleBrown, 5);
}};
// A factory district: brick halls with rows of windows, a tall chimney.
constexpr core::MeshSource kFactory{[](core::MeshBuilder& b) {
    b.box(Vec3(28.0f, kStreet + 6.0f, 0.0f), Vec3(16.0f, 12.0f, 24.0f),
          core::Paint(palette::brick, core::Texture::Windows, core::Vec2(4.0f)));
    const core::Vec2 chimney[] = {{1.5f, 0.0f}, {1.0f, 26.0f}, {1.2f, 26.5f}};
    b.lathe(chimney, Vec3(22.0f, kStreet, 8.0f), palette::chimneyGrey, 8);
}};

} // namespace

void registerSectionPrefabs(core::Scene& scene) {
    scene.registerPrefab(prefabs::makesupwaymap3, [](SceneObject& root) {
        root.setName(names::mainmap);
        addYard(root, kPieceSection, kConcreteYard);
        addProps(root, kPieceSection, 5.0f, 10.0f, kRailing);
        addTown(root, kPieceSection);
    });
}

void buildSections(core::Scene& scene, Makesupway& track) {
    buildApron(scene);
    float waiting = kWaitingZ;
    const auto next = [&waiting] { return waiting -= kWaitingSpacing; };

    SceneObject& map1 = makeSection(scene, names::mainmap, kLongSection, next(), kBrickYard);
    addProps(map1, kLongSection, 5.0f, 30.0f, kLampPost);
    addTown(map1, kLongSection);
    SceneObject& map2 = makeSection(scene, names::mainmap, kLongSection, next(), kConcreteYard);
    addProps(map2, kLongSection, 15.0f, 30.0f, kSignal);
    addTown(map2, kLongSection);
    SceneObject& map6 = makeSection(scene, names::mainmap, kSection, next(), kConcreteYard);
    addProps(map6, kSection, 20.0f, 40.0f, kStation);
    SceneObject& map5 = makeSection(scene, names::mainmap, kSection, next(), kBrickYard);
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
