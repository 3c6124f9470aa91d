#include "content/IntroContent.hpp"

#include <string_view>

#include "content/PickupContent.hpp"
#include "content/Visuals.hpp"
#include "core/scene/Scene.hpp"
#include "game/Vocabulary.hpp"
#include "track/Cotdien.hpp"
#include "track/ShipMuvinginItro.hpp"
#include "track/Showhide.hpp"
#include "track/mapitro.hpp"
#include "track/paintcans.hpp"
#include "track/quaydoituong.hpp"

namespace content {
namespace {

using core::SceneObject;
using core::Vec3;
namespace palette = visuals::palette;

// The engines face -x, so the one named to back up drives off to the right (+x) and the other to
// the left (-x); both clear the three lanes within a second.
constexpr Vec3 kFacingLeft{0.0f, -90.0f, 0.0f};
constexpr float kRightEngineZ = 24.0f;
constexpr float kLeftEngineZ = 31.0f;
constexpr float kGateZ = 17.0f;

// A shunting engine, drawn along its own forward axis: a black frame on its wheels, a long hood with
// its grilles, the cab at the front with its windows, a white stripe and a lamp at each end.
void engineLook(core::MeshBuilder& b, const core::Colour& body) {
    b.box(Vec3(0.0f, 0.3f, 0.0f), Vec3(2.0f, 0.4f, 7.4f), palette::black);
    if (b.detailed())
        for (const float z : {-2.6f, -1.6f, 1.6f, 2.6f})
            for (const float x : {-0.9f, 0.9f})
                b.cylinder(Vec3(x, 0.25f, z), 0.5f, 0.12f, palette::darkSteel, 8);
    b.roundedBox(Vec3(0.0f, 1.3f, -0.8f), Vec3(1.9f, 1.6f, 5.4f), 0.15f, body);
    b.box(Vec3(0.0f, 1.45f, -0.8f), Vec3(1.95f, 0.8f, 4.6f),
          core::Paint(palette::darkSteel, core::Texture::Metal, core::Vec2(0.5f)));
    b.roundedBox(Vec3(0.0f, 1.8f, 2.6f), Vec3(2.3f, 2.8f, 2.2f), 0.12f, body);
    b.box(Vec3(0.0f, 2.5f, 3.72f), Vec3(1.8f, 0.6f, 0.04f), palette::windowDark);
    for (const float x : {-1.16f, 1.16f})
        b.box(Vec3(x, 2.4f, 2.6f), Vec3(0.04f, 0.6f, 1.4f), palette::windowDark);
    b.box(Vec3(0.0f, 0.75f, 0.0f), Vec3(2.32f, 0.2f, 7.0f), palette::white);
    b.roundedBox(Vec3(0.0f, 3.3f, 2.6f), Vec3(2.0f, 0.2f, 1.9f), 0.05f, palette::roofGrey);
    for (const float z : {-3.72f, 3.74f})
        b.cylinder(Vec3(0.0f, z < 0.0f ? 1.7f : 3.0f, z), 0.25f, 0.06f, core::Paint(palette::lampYellow).glinting(), 8);
}
constexpr core::MeshSource kYellowEngine{[](core::MeshBuilder& b) { engineLook(b, palette::locoYellow); }};
constexpr core::MeshSource kCyanEngine{[](core::MeshBuilder& b) { engineLook(b, palette::boardCyan); }};

// The fresh paint along the left engine's side, which the paint can answers to.
constexpr Vec3 kPaintSideAt{1.4f, 1.0f, 0.0f};
constexpr Vec3 kPaintSideSize{0.8f, 1.6f, 7.8f};

SceneObject& buildEngine(core::Scene& scene, SceneObject& trains, std::string_view name, float z,
                         const core::MeshSource& look) {
    SceneObject& engine = scene.create(name, &trains, Vec3(0.0f, 0.0f, z));
    engine.setLocalEulerAngles(kFacingLeft);
    engine.add<ShipMuvinginItro>().setEnabled(false); // until a run starts
    visuals::addLook(engine, look);
    return engine;
}

// The crossing's rails run across the yard, on sleepers.
constexpr float kRailLength = 60.0f;
constexpr float kRailGauge = 1.44f;
constexpr core::MeshSource kCrossingRails{[](core::MeshBuilder& b) {
    b.box(Vec3(0.0f, -0.04f, 0.0f), Vec3(kRailLength, 0.05f, 2.2f),
          core::Paint(palette::white, core::Texture::TrackBed, core::Vec2(0.7f, 2.2f)));
    for (const float z : {-kRailGauge * 0.5f, kRailGauge * 0.5f})
        b.box(Vec3(0.0f, 0.0f, z), Vec3(kRailLength, 0.12f, 0.1f), core::Paint(palette::steel).glinting());
}};

void buildCrossingRails(core::Scene& scene, SceneObject& scenery, float z) {
    visuals::addLook(scene.create("crossingrails", &scenery, Vec3(0.0f, -0.1f, z)), kCrossingRails);
}

// The gate bar across the three lanes, striped red and white, red where each lane runs.
constexpr core::MeshSource kGateLook{[](core::MeshBuilder& b) {
    b.roundedBox(Vec3(0.0f, 1.1f, 0.0f), Vec3(7.4f, 0.18f, 0.12f), 0.04f, palette::white);
    for (const float x : {-2.5f, 0.0f, 2.5f})
        b.box(Vec3(x, 1.1f, 0.0f), Vec3(1.0f, 0.2f, 0.14f), palette::signalRed);
}};

// A signal post at each end of the gate, its red lamp "cd" blinking.
constexpr float kSignalX = 4.4f;
constexpr core::MeshSource kSignalPost{[](core::MeshBuilder& b) {
    b.box(Vec3(0.0f, 1.5f, 0.0f), Vec3(0.18f, 3.0f, 0.18f), palette::black);
    b.roundedBox(Vec3(0.0f, 2.7f, -0.08f), Vec3(0.42f, 0.42f, 0.12f), 0.05f, palette::black);
    b.box(Vec3(0.0f, 2.3f, -0.02f), Vec3(0.7f, 0.12f, 0.05f), palette::white);
}};
constexpr core::MeshSource kSignalLamp{[](core::MeshBuilder& b) {
    b.sphere(Vec3(0.0f, 2.7f, -0.15f), Vec3(0.3f), core::Paint(palette::signalRed).glinting(), 10, 5);
}};

void buildSignals(core::Scene& scene, SceneObject& scenery) {
    for (const float side : {-1.0f, 1.0f}) {
        SceneObject& signal = scene.create("cotden", &scenery, Vec3(side * kSignalX, 0.0f, kGateZ));
        visuals::addLook(signal, kSignalPost);
        visuals::addLook(scene.create(names::cd, &signal), kSignalLamp);
        signal.add<Cotdien>();
    }
}

// The paint can stands beside the left engine's rails, where its painted side passes.
constexpr Vec3 kCanAt{-9.0f, 0.0f, kLeftEngineZ + 1.6f};
constexpr core::MeshSource kCanLook{[](core::MeshBuilder& b) {
    const core::Vec2 can[] = {{0.2f, 0.0f}, {0.2f, 0.6f}, {0.1f, 0.62f}};
    b.lathe(can, Vec3(0.0f), core::Paint(palette::canTeal).glinting(), 10);
    b.cylinder(Vec3(0.0f, 0.66f, 0.0f), 0.12f, 0.1f, palette::white, 8);
}};
constexpr core::MeshSource kSprayLook{
    [](core::MeshBuilder& b) { b.sphere(Vec3(0.0f, 0.9f, -0.6f), Vec3(0.5f, 0.4f, 0.9f), palette::sprayMist, 8, 4); }};
constexpr Vec3 kCanTriggerAt{0.0f, 0.6f, 0.0f};
constexpr Vec3 kCanTriggerSize{1.2f, 1.2f, 1.2f};

void buildPaintCan(core::Scene& scene, SceneObject& scenery, SceneObject& paintedEngine) {
    SceneObject& side = scene.create(names::pain, &paintedEngine, kPaintSideAt);
    side.addBox(Vec3(0.0f), kPaintSideSize, true);
    paintedEngine.addBody().kinematic = true; // so that its painted side meets the can

    SceneObject& can = scene.create("paintcan", &scenery, kCanAt);
    visuals::addLook(can, kCanLook);
    can.addBox(kCanTriggerAt, kCanTriggerSize, true);
    SceneObject& spray = scene.create("PHUN", &can, Vec3(0.0f), false);
    visuals::addLook(spray, kSprayLook);
    can.add<paintcans>().PHUN = &spray;
}

// The coin sign turns on its pole beside the yard: a big gold coin with a raised rim.
constexpr Vec3 kSignAt{6.0f, 0.0f, 40.0f};
static_assert(kSignAt.z < kIntroSceneryEndZ, "the sign is part of the scenery the camera leaves behind");
constexpr core::MeshSource kSignPole{
    [](core::MeshBuilder& b) { b.box(Vec3(0.0f, 2.0f, 0.0f), Vec3(0.2f, 4.0f, 0.2f), palette::steel); }};
constexpr float kSignHeight = 4.7f;
constexpr core::MeshSource kSignFace{[](core::MeshBuilder& b) {
    const core::Vec2 profile[] = {{0.55f, -0.1f}, {0.7f, -0.07f}, {0.7f, 0.07f}, {0.55f, 0.1f}};
    b.lathe(profile, Vec3(0.0f), core::Paint(palette::coinGold).glinting(), 14);
}};

void buildCoinSign(core::Scene& scene, SceneObject& scenery) {
    SceneObject& pole = scene.create("signpole", &scenery, kSignAt);
    visuals::addLook(pole, kSignPole);
    SceneObject& sign = scene.create("signcoin", &pole, Vec3(0.0f, kSignHeight, 0.0f));
    SceneObject& face = scene.create("signface", &sign);
    face.setLocalEulerAngles(Vec3(90.0f, 0.0f, 0.0f)); // upright, facing the runner
    visuals::addLook(face, kSignFace);
    sign.add<quaydoituong>();
    sign.add<Showhide>();
}

// The first coins of a run, in the right lane before the gate: one swipe away from the start.
constexpr int kCoins = 5;
constexpr float kFirstCoinZ = 6.0f;
constexpr float kCoinSpacing = 2.0f;
constexpr float kCoinY = 0.5f;
constexpr float kCoinLaneX = 2.5f;

void layCoins(core::Scene& scene) {
    for (int i = 0; i < kCoins; ++i) {
        const Vec3 at{kCoinLaneX, kCoinY, kFirstCoinZ + kCoinSpacing * static_cast<float>(i)};
        scene.instantiate(pickups::coinitro, at, core::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

} // namespace

void buildIntro(core::Scene& scene) {
    SceneObject& root = scene.create("mapitro");
    mapitro& intro = root.add<mapitro>();
    SceneObject& scenery = scene.create("mapitroativer", &root);
    intro.mapitroativer = &scenery;

    SceneObject& trains = scene.create("muvingship", &scenery);
    intro.muvingship = &trains;
    buildEngine(scene, trains, names::Shipmuvingright, kRightEngineZ, kYellowEngine);
    SceneObject& left = buildEngine(scene, trains, names::Shipmuvingleft, kLeftEngineZ, kCyanEngine);
    buildCrossingRails(scene, scenery, kRightEngineZ);
    buildCrossingRails(scene, scenery, kLeftEngineZ);

    SceneObject& gate = scene.create("CSSidie", &scenery, Vec3(0.0f, 0.0f, kGateZ));
    visuals::addLook(gate, kGateLook);
    intro.CSSidie = &gate;
    buildSignals(scene, scenery);
    buildPaintCan(scene, scenery, left);
    buildCoinSign(scene, scenery);
    layCoins(scene);
}

} // namespace content
