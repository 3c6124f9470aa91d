// The obstacle templates the track assembler pools: parked cars (two liveries), the ramp car, the
// moving train, three barriers, the power pole and three bridges. Each is drawn from its placement
// origin (the y the obstacle sets give its kind) so that, placed, it stands on the ground.
//
// The faces follow one pattern: the sides are slabs 0.2 thick along the outside, the front face
// sits between them and 0.05 ahead of them, so a runner coming head-on meets the front (a crash)
// and one changing lanes into the obstacle meets a side (a stumble). Roofs and the tops of the
// barriers are landing surfaces, so a runner coming down onto them lands instead of crashing.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/TrackContent.hpp"
#include "content/TrackPieces.hpp"
#include "content/Visuals.hpp"
#include "core/scene/Scene.hpp"
#include "game/Vocabulary.hpp"
#include "track/Cotdien.hpp"
#include "track/Shipmuving.hpp"

namespace content {
namespace {

using core::SceneObject;
using core::Vec3;
using track::Face;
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

// --- The cars' looks -----------------------------------------------------------------------------
// A car in its livery: a body with rounded roof edges on two bogies with their wheels, a row of
// windows and two doors along each side, a stripe of the livery's second colour, a grey roof with
// its vents, and at the front (which faces the runner) a windscreen, two headlamps and a coupler,
// so the head reads from afar. From afar the wheels, vents, lamps and doors are left out.
struct Livery {
    core::Colour body;
    core::Colour stripe;
    core::Colour front; // the front's panel below the windscreen
};
constexpr Livery kMaroonLivery{palette::carMaroon, palette::concrete, palette::carMaroon};
constexpr Livery kNavyLivery{palette::carNavy, palette::barrierYellow, palette::carNavy};
// The train that runs at the runner: loud orange, a white stripe, a yellow warning front.
constexpr Livery kMovingLivery{palette::trainOrange, palette::white, palette::barrierYellow};

constexpr float kBogieHeight = 0.55f;
constexpr float kBodyBottom = kCarBottom + kBogieHeight;
constexpr float kBogieZ = 2.75f;

void bogies(core::MeshBuilder& b) {
    for (const float z : {-kBogieZ, kBogieZ}) {
        b.box(Vec3(0.0f, kCarBottom + kBogieHeight * 0.55f, z), Vec3(1.7f, kBogieHeight * 0.7f, 2.0f), palette::black);
        if (!b.detailed()) continue;
        // the wheels: a hexagon each, on the outside of the frame
        for (const float dz : {-0.6f, 0.6f})
            for (const float side : {-1.0f, 1.0f}) {
                const Vec3 at(side * 0.87f, kCarBottom + 0.22f, z + dz);
                std::vector<Vec3> rim;
                for (int k = 0; k < 6; ++k) {
                    const float a = std::numbers::pi_v<float> / 3.0f * static_cast<float>(side > 0.0f ? 5 - k : k);
                    rim.push_back(at + Vec3(0.0f, 0.22f * std::sin(a), 0.22f * std::cos(a)));
                }
                b.polygon(rim, palette::darkSteel);
            }
    }
}

// The body's cross-section: square at the bottom, its roof's edges rounded.
constexpr float kRoofEdge = kCarRoof - 0.35f; // where the sides turn into the roof
constexpr core::Vec2 kBodySection[] = {
    {-kCarHalfWidth, kBodyBottom},
    {kCarHalfWidth, kBodyBottom},
    {kCarHalfWidth, kRoofEdge},
    {kCarHalfWidth - 0.12f, kCarRoof - 0.1f},
    {kCarHalfWidth - 0.4f, kCarRoof},
    {-kCarHalfWidth + 0.4f, kCarRoof},
    {-kCarHalfWidth + 0.12f, kCarRoof - 0.1f},
    {-kCarHalfWidth, kRoofEdge},
};

// The body is laid in panels that do not overlap (each pixel of a car is drawn once, and a car in
// the next lane can fill half the screen): each side in bands (the livery below, its stripe, the
// row of windows, the livery above), the roof's curve and its grey top, the front in the panels
// around its windscreen, the back closed.
void carBody(core::MeshBuilder& b, const Livery& l) {
    const float front = -kCarHalfLength, back = kCarHalfLength;
    const float stripeLow = -0.45f, stripeHigh = -0.25f, windowLow = 0.1f, windowHigh = 0.85f;
    const float windowsFrom = front + 0.8f, windowsTo = back - 0.6f;
    const core::Paint windows(l.body, core::Texture::Windows, core::Vec2(1.7f, (windowHigh - windowLow) * 2.0f));
    for (const float side : {-1.0f, 1.0f}) {
        const float x = side * kCarHalfWidth;
        const auto onSide = [&](float z0, float z1, float y0, float y1, const core::Paint& paint) {
            const Vec3 a(x, y0, z0), c(x, y1, z1);
            if (side > 0.0f)
                b.panel(a, Vec3(x, y1, z0), c, Vec3(x, y0, z1), paint);
            else
                b.panel(a, Vec3(x, y0, z1), c, Vec3(x, y1, z0), paint);
        };
        onSide(front, back, kBodyBottom, stripeLow, l.body);
        onSide(front, back, stripeLow, stripeHigh, l.stripe);
        onSide(front, back, stripeHigh, windowLow, l.body);
        onSide(front, windowsFrom, windowLow, windowHigh, l.body);
        onSide(windowsFrom, windowsTo, windowLow, windowHigh, windows);
        onSide(windowsTo, back, windowLow, windowHigh, l.body);
        onSide(front, back, windowHigh, kRoofEdge, l.body);
        // the doors, a little out from the side
        if (b.detailed())
            for (const float z : {-1.6f, 1.9f}) {
                const float out = x + side * 0.01f;
                const Vec3 a(out, stripeHigh + 0.05f, z - 0.45f), c(out, windowHigh + 0.2f, z + 0.45f);
                if (side > 0.0f)
                    b.panel(a, Vec3(out, c.y, a.z), c, Vec3(out, a.y, c.z), palette::darkSteel);
                else
                    b.panel(a, Vec3(out, a.y, c.z), c, Vec3(out, c.y, a.z), palette::darkSteel);
            }
    }
    // the roof's curve and its grey top, along the car
    for (std::size_t i = 2; i + 1 < std::size(kBodySection); ++i) {
        const core::Vec2 p = kBodySection[i], q = kBodySection[i + 1];
        const Vec3 n = glm::normalize(Vec3(q.y - p.y, p.x - q.x, 0.0f));
        const core::Paint& paint = i == 4 ? core::Paint(palette::roofGrey) : core::Paint(l.body);
        b.flatQuad(Vec3(p, back), Vec3(q, back), Vec3(q, front), Vec3(p, front), n, paint);
    }
    // the front, facing the runner: its panels around the windscreen and the lamps' panel
    const auto onFront = [&](float x0, float x1, float y0, float y1, const core::Paint& paint) {
        b.panel(Vec3(x0, y0, front), Vec3(x0, y1, front), Vec3(x1, y1, front), Vec3(x1, y0, front), paint);
    };
    const float w = kCarHalfWidth, rim = 0.05f, lampsTop = 0.1f, screenLow = 0.25f, screenHigh = 1.15f, screen = 0.85f;
    onFront(-w, w, kBodyBottom, kBodyBottom + rim, l.body);
    onFront(-w, -w + rim, kBodyBottom + rim, lampsTop, l.body);
    onFront(-w + rim, w - rim, kBodyBottom + rim, lampsTop, l.front);
    onFront(w - rim, w, kBodyBottom + rim, lampsTop, l.body);
    onFront(-w, w, lampsTop, screenLow, l.body);
    onFront(-w, -screen, screenLow, screenHigh, l.body);
    onFront(-screen, screen, screenLow, screenHigh, palette::windowDark);
    onFront(screen, w, screenLow, screenHigh, l.body);
    onFront(-w, w, screenHigh, kRoofEdge, l.body);
    std::vector<Vec3> crown;
    for (std::size_t i = std::size(kBodySection) - 1; i >= 2; --i)
        crown.emplace_back(kBodySection[i], front);
    b.polygon(crown, l.body);
    std::vector<Vec3> end;
    for (const core::Vec2& p : kBodySection)
        end.emplace_back(p, back);
    b.polygon(end, l.body);
    b.box(Vec3(0.0f, kBodyBottom - 0.1f, front - 0.15f), Vec3(0.5f, 0.25f, 0.3f), palette::black);
    if (!b.detailed()) return;
    for (const float x : {-0.75f, 0.75f})
        b.box(Vec3(x, kBodyBottom + 0.45f, front - 0.03f), Vec3(0.24f, 0.16f, 0.06f),
              core::Paint(palette::lampYellow).glinting());
    for (const float z : {-1.8f, 1.8f})
        b.box(Vec3(0.0f, kCarRoof + 0.12f, z), Vec3(1.0f, 0.22f, 1.2f), palette::steel);
}

void carLook(core::MeshBuilder& b, const Livery& l) {
    bogies(b);
    carBody(b, l);
}

constexpr core::MeshSource kMaroonCar{[](core::MeshBuilder& b) { carLook(b, kMaroonLivery); }};
constexpr core::MeshSource kNavyCar{[](core::MeshBuilder& b) { carLook(b, kNavyLivery); }};
constexpr core::MeshSource kMovingCar{[](core::MeshBuilder& b) { carLook(b, kMovingLivery); }};

void buildCar(SceneObject& root, const core::MeshSource& look) {
    addCarFaces(root);
    visuals::addLook(root, look);
}

// The moving train: the root is the anchor; its child "tauchetdi" is the car that runs at the
// runner and is put back on the anchor afterwards.
void buildMovingTrain(SceneObject& root) {
    SceneObject& car = root.scene().create(names::tauchetdi, &root);
    buildCar(car, kMovingCar);
    root.add<Shipmuving>();
}

// --- Ramp car: a ramp from the ground up to the roof (3.2), then the car (placed at y 0.6) -----
constexpr float kRampCarY = 0.6f;
constexpr float kRampBottom = track::kGroundTop - kRampCarY;
constexpr float kRampRoof = track::kRoofTop - kRampCarY;
constexpr float kRampLength = 5.4f; // along z, from the car's front
constexpr float kRampThickness = 0.5f;
constexpr float kCrestStep = 0.05f; // the slope's end stands this far under the roof

// The slope ends a little under the roof: the runner at the crest steps up onto the roof's edge
// instead of being thrown up off the ramp's corner.
constexpr float kRampFront = -kCarHalfLength;
constexpr float kRampEnd = kRampFront + kRampLength;
constexpr float kSlopeTop = kRampRoof - kCrestStep;

// The ramp car: a green car behind a slope of boards with yellow edges, rising from the ground.
constexpr core::MeshSource kRampCar{[](core::MeshBuilder& b) {
    const float rampLength = kRampEnd - kRampFront;
    b.ramp(Vec3(0.0f, (kRampBottom + kSlopeTop) * 0.5f, (kRampFront + kRampEnd) * 0.5f),
           Vec3(2.0f * kCarHalfWidth - 0.1f, kSlopeTop - kRampBottom, rampLength),
           core::Paint(palette::concrete, core::Texture::Planks, core::Vec2(1.2f)));
    // the slope's edges
    const float slope = std::atan2(kSlopeTop - kRampBottom, rampLength);
    for (const float side : {-1.0f, 1.0f}) {
        const Vec3 middle(side * (kCarHalfWidth - 0.05f), (kRampBottom + kSlopeTop) * 0.5f + 0.06f,
                          (kRampFront + kRampEnd) * 0.5f);
        const core::MeshBuilder::Frame along(
            b, glm::rotate(glm::translate(core::Mat4(1.0f), middle), -slope, Vec3(1, 0, 0)));
        b.box(Vec3(0.0f), Vec3(0.12f, 0.14f, std::hypot(kSlopeTop - kRampBottom, rampLength)), palette::barrierYellow);
    }
    // the car behind it
    const float carFront = kRampEnd, carBack = kCarHalfLength;
    const core::Vec2 section[] = {{-kCarHalfWidth, kRampBottom},      {kCarHalfWidth, kRampBottom},
                                  {kCarHalfWidth, kRampRoof - 0.3f},  {kCarHalfWidth - 0.3f, kRampRoof},
                                  {-kCarHalfWidth + 0.3f, kRampRoof}, {-kCarHalfWidth, kRampRoof - 0.3f}};
    b.extrusion(section, carFront, carBack, palette::rampGreen);
    for (const float side : {-1.0f, 1.0f}) {
        const float x = side * (kCarHalfWidth + 0.01f);
        const Vec3 a(x, 1.4f, carFront + 0.2f), c(x, 2.0f, carBack - 0.2f);
        const core::Paint windows(palette::rampGreen, core::Texture::Windows, core::Vec2(1.2f));
        if (side > 0.0f)
            b.panel(a, Vec3(x, c.y, a.z), c, Vec3(x, a.y, c.z), windows);
        else
            b.panel(a, Vec3(x, a.y, c.z), c, Vec3(x, c.y, a.z), windows);
    }
}};

void buildRampCar(SceneObject& root) {
    core::Scene& scene = root.scene();
    const float front = kRampFront;
    const float rampEnd = kRampEnd;
    const float slopeTop = kSlopeTop;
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
    visuals::addLook(root, kRampCar);
}

// --- Barriers: 2.3 wide, 0.4 deep, standing on the ground ----------------------------------------
constexpr float kBarrierHalfWidth = 1.15f;
constexpr float kBarrierDepth = 0.4f;

// A barrier's look, in its frame (placed at `y`): a board from `low` to `high` on two steel
// posts with feet, its front striped aslant in a second colour like a real track barrier, and
// from near a warning lamp on each post.
void barrierLook(core::MeshBuilder& b, float y, float low, float high, const core::Colour& board,
                 const core::Colour& stripe) {
    const float ground = track::kGroundTop - y;
    const float postX = kBarrierHalfWidth - kSlab * 0.5f;
    for (const float side : {-1.0f, 1.0f}) {
        b.roundedBox(Vec3(side * postX, (ground + high) * 0.5f, 0.0f), Vec3(0.14f, high - ground, 0.14f), 0.03f,
                     palette::steel);
        b.box(Vec3(side * postX, ground + 0.04f, 0.0f), Vec3(0.22f, 0.08f, kBarrierDepth + 0.2f), palette::darkSteel);
        if (b.detailed())
            b.cylinder(Vec3(side * postX, high + 0.06f, 0.0f), 0.14f, 0.1f, core::Paint(palette::lampYellow).glinting(),
                       6);
    }
    const float halfWidth = kBarrierHalfWidth - 0.05f;
    constexpr float kBoardDepth = 0.14f;
    b.roundedBox(Vec3(0.0f, (low + high) * 0.5f, 0.0f), Vec3(2.0f * halfWidth, high - low, kBoardDepth), 0.03f, board);
    // the stripes: bands leaning to the right, clipped to the board, a little in front of it
    const float face = -kBoardDepth * 0.5f - 0.005f;
    const float bottom = low + 0.04f, top = high - 0.04f;
    constexpr float kStripe = 0.3f;
    const float lean = std::min(top - bottom, 0.9f) * 0.8f;
    for (float x0 = -halfWidth - lean; x0 < halfWidth; x0 += 2.0f * kStripe) {
        const auto clip = [&](float x) { return std::clamp(x, -halfWidth + 0.02f, halfWidth - 0.02f); };
        // bottom left, bottom right, top right, top left: seen from the front (-z), clockwise
        std::vector<Vec3> corners;
        const auto add = [&](float x, float yy) {
            const Vec3 p(clip(x), yy, face);
            if (corners.empty() || glm::distance(corners.back(), p) > 1e-4f) corners.push_back(p);
        };
        const float height = top - bottom;
        // the band's edges run from (x, bottom) to (x + lean, bottom + height) over the board's height
        const auto edgeAt = [&](float x, float yy) { return x + lean * (yy - bottom) / height; };
        // walk the band's outline, splitting where it meets the board's sides
        const float ys[] = {bottom, top};
        add(edgeAt(x0, ys[0]), ys[0]);
        add(edgeAt(x0 + kStripe, ys[0]), ys[0]);
        add(edgeAt(x0 + kStripe, ys[1]), ys[1]);
        add(edgeAt(x0, ys[1]), ys[1]);
        if (corners.size() < 3) continue;
        // the panel faces the runner, who comes from -z
        const Vec3 n = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
        if (n.z > 0.0f) std::reverse(corners.begin(), corners.end());
        if (glm::length(n) > 1e-5f) b.polygon(corners, stripe);
    }
}

// A barrier whose blocking part runs from `low` to `high` (in its frame), between two legs (its
// side faces) from the ground, with a landing strip on top. The low barrier blocks from the
// ground; the high and tall barriers' boards leave room to roll under.
void buildBarrier(SceneObject& root, float y, float low, float high, const core::MeshSource& look) {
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
    visuals::addLook(root, look);
}

// Low (jump it): from the ground to 1.0, placed at y 0.5, red. High (roll under or jump): a bar
// from 1.0 to 1.8, placed at 1.4, yellow. Tall (roll under it; too tall to jump): a board from 1.0
// to 4.0, placed at 2 (one standing on the ground would wall in set 10's third row, whose other
// lanes hold cars), red and taller than anything else on the track.
constexpr float kLowY = 0.5f, kLowTop = 1.0f;
constexpr float kHighY = 1.4f, kHighBarBottom = 1.0f, kHighBarTop = 1.8f;
constexpr float kTallY = 2.0f, kTallBottom = 1.0f, kTallTop = 4.0f;
constexpr core::MeshSource kLowBarrier{[](core::MeshBuilder& b) {
    barrierLook(b, kLowY, track::kGroundTop - kLowY, kLowTop - kLowY, palette::barrierWhite, palette::barrierRed);
}};
constexpr core::MeshSource kHighBarrier{[](core::MeshBuilder& b) {
    barrierLook(b, kHighY, kHighBarBottom - kHighY, kHighBarTop - kHighY, palette::barrierYellow, palette::black);
}};
constexpr core::MeshSource kTallBarrier{[](core::MeshBuilder& b) {
    barrierLook(b, kTallY, kTallBottom - kTallY, kTallTop - kTallY, palette::barrierWhite, palette::barrierRed);
}};

// --- Power pole: 0.3 thick, 4 tall, between two lanes (placed at y 2), a blinking lamp "cd" -----
constexpr float kPoleY = 2.0f;
constexpr float kPoleTop = 4.0f;
constexpr float kPoleThickness = 0.3f;

// A wooden pole tapering up to its cross arm with three insulators, and the lamp on its bracket.
constexpr core::MeshSource kPole{[](core::MeshBuilder& b) {
    const float ground = track::kGroundTop - kPoleY;
    const float top = kPoleTop - kPoleY;
    const core::Vec2 taper[] = {{kPoleThickness * 0.5f, ground}, {kPoleThickness * 0.36f, top}};
    b.lathe(taper, Vec3(0.0f), core::Paint(palette::poleBrown, core::Texture::Planks, core::Vec2(0.6f, 2.0f)),
            b.detailed() ? 10 : 6);
    b.box(Vec3(0.0f, top - 0.3f, 0.0f), Vec3(2.2f, 0.12f, 0.12f), palette::poleBrown);
    if (!b.detailed()) return;
    for (const float x : {-0.9f, 0.0f, 0.9f})
        b.cylinder(Vec3(x, top - 0.16f, 0.0f), 0.08f, 0.16f, palette::white, 6);
    b.box(Vec3(0.0f, top + 0.02f, -0.12f), Vec3(0.06f, 0.06f, 0.3f), palette::darkSteel);
}};
constexpr core::MeshSource kPoleLamp{
    [](core::MeshBuilder& b) { b.sphere(Vec3(0.0f), Vec3(0.35f), core::Paint(palette::lampYellow).glinting(), 6, 4); }};

void buildPowerPole(SceneObject& root) {
    const float ground = track::kGroundTop - kPoleY;
    const float top = kPoleTop - kPoleY;
    const Vec3 size{kPoleThickness, top - ground, kPoleThickness};
    const Vec3 centre{0.0f, (ground + top) * 0.5f, 0.0f};
    track::addFace(root, {"pole", tags::thanhchan, centre, size});
    visuals::addLook(root, kPole);
    SceneObject& lamp = root.scene().create(names::cd, &root, Vec3(0.0f, top + 0.15f, 0.0f));
    visuals::addLook(lamp, kPoleLamp);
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
}

// A bridge's look: a deck of cast concrete with a railing along each edge and beams under it, on
// its pillars, each with a cap under the deck.
void bridgeLook(core::MeshBuilder& b, std::span<const Pillar> pillars) {
    const float ground = track::kGroundTop - kBridgeY;
    const float top = kDeckBottom - kBridgeY;
    const core::Paint cast(palette::concrete, core::Texture::Concrete, core::Vec2(2.5f));
    for (const Pillar& p : pillars) {
        b.roundedBox(Vec3(p.x, (ground + top) * 0.5f, 0.0f), Vec3(p.width, top - ground, kPillarDepth), 0.06f, cast);
        b.box(Vec3(p.x, top - 0.15f, 0.0f), Vec3(p.width + 0.3f, 0.3f, kPillarDepth + 0.3f), palette::concrete);
    }
    const float deckY = kDeckBottom + kDeckThickness * 0.5f - kBridgeY;
    const float deckDepth = kPillarDepth + 1.0f;
    b.box(Vec3(0.0f, deckY, 0.0f), Vec3(2.0f * kDeckHalfWidth, kDeckThickness, deckDepth), cast);
    b.box(Vec3(0.0f, deckY - kDeckThickness * 0.5f - 0.1f, 0.0f), Vec3(2.0f * kDeckHalfWidth - 0.4f, 0.2f, 0.5f),
          palette::darkSteel);
    for (const float z : {-deckDepth * 0.5f + 0.06f, deckDepth * 0.5f - 0.06f}) {
        b.box(Vec3(0.0f, deckY + kDeckThickness * 0.5f + 0.5f, z), Vec3(2.0f * kDeckHalfWidth, 0.08f, 0.08f),
              palette::steel);
        if (b.detailed())
            for (float x = -kDeckHalfWidth + 0.3f; x < kDeckHalfWidth; x += 1.2f)
                b.box(Vec3(x, deckY + kDeckThickness * 0.5f + 0.25f, z), Vec3(0.06f, 0.5f, 0.06f), palette::steel);
    }
}

constexpr Pillar kBridgeBetweenLanes[] = {
    {-kBetweenLanesX, kThinPillar}, {kBetweenLanesX, kThinPillar}, {-kOutsideX, kThinPillar}, {kOutsideX, kThinPillar}};
constexpr Pillar kBridgeLeftLane[] = {{track::kLaneX[0], kLanePillar}, {kOutsideX, kThinPillar}};
constexpr Pillar kBridgeRightLane[] = {{-kOutsideX, kThinPillar}, {track::kLaneX[2], kLanePillar}};
constexpr core::MeshSource kBridgeBetweenLanesLook{[](core::MeshBuilder& b) { bridgeLook(b, kBridgeBetweenLanes); }};
constexpr core::MeshSource kBridgeLeftLaneLook{[](core::MeshBuilder& b) { bridgeLook(b, kBridgeLeftLane); }};
constexpr core::MeshSource kBridgeRightLaneLook{[](core::MeshBuilder& b) { bridgeLook(b, kBridgeRightLane); }};

void buildBridge(SceneObject& root, std::span<const Pillar> pillars, const core::MeshSource& look) {
    for (const Pillar& p : pillars)
        addPillar(root, p);
    visuals::addLook(root, look);
}

} // namespace

void registerObstaclePrefabs(core::Scene& scene) {
    scene.registerPrefab(prefabs::makeemtyshipdie1, [](SceneObject& root) { buildCar(root, kMaroonCar); });
    scene.registerPrefab(prefabs::makeemtyshipdie2, [](SceneObject& root) { buildCar(root, kNavyCar); });
    scene.registerPrefab(prefabs::makeemtyshipdiemuving, buildMovingTrain);
    scene.registerPrefab(prefabs::makeemtyship, buildRampCar);
    scene.registerPrefab(prefabs::makeembars_smore, [](SceneObject& root) {
        buildBarrier(root, kLowY, track::kGroundTop - kLowY, kLowTop - kLowY, kLowBarrier);
    });
    scene.registerPrefab(prefabs::makeembars_big, [](SceneObject& root) {
        buildBarrier(root, kHighY, kHighBarBottom - kHighY, kHighBarTop - kHighY, kHighBarrier);
    });
    scene.registerPrefab(prefabs::makeembars_biger, [](SceneObject& root) {
        buildBarrier(root, kTallY, kTallBottom - kTallY, kTallTop - kTallY, kTallBarrier);
    });
    scene.registerPrefab(prefabs::powerpoles, buildPowerPole);
    scene.registerPrefab(prefabs::makeembridge,
                         [](SceneObject& root) { buildBridge(root, kBridgeBetweenLanes, kBridgeBetweenLanesLook); });
    scene.registerPrefab(prefabs::makeembridgeleft,
                         [](SceneObject& root) { buildBridge(root, kBridgeLeftLane, kBridgeLeftLaneLook); });
    scene.registerPrefab(prefabs::makeembridgerigh,
                         [](SceneObject& root) { buildBridge(root, kBridgeRightLane, kBridgeRightLaneLook); });
}

} // namespace content
