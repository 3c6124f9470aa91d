#include "content/IntroContent.hpp"

#include <array>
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

using core::PrimitiveShape;
using core::SceneObject;
using core::Vec3;
using visuals::Part;
namespace palette = visuals::palette;

// The engines face -x, so the one named to back up drives off to the right (+x) and the other to
// the left (-x); both clear the three lanes within a second.
constexpr Vec3 kFacingLeft{0.0f, -90.0f, 0.0f};
constexpr float kRightEngineZ = 24.0f;
constexpr float kLeftEngineZ = 31.0f;
constexpr float kGateZ = 17.0f;

// A shunting engine, drawn along its own forward axis: a long hood, the cab at the front, a black
// frame and stripe.
std::array<Part, 5> engineLook(const core::Colour& body) {
    return {{
        {"frame", PrimitiveShape::Box, {0.0f, 0.25f, 0.0f}, {2.0f, 0.5f, 7.4f}, palette::black},
        {"hood", PrimitiveShape::Box, {0.0f, 1.3f, -0.8f}, {2.0f, 1.8f, 5.4f}, body},
        {"cab", PrimitiveShape::Box, {0.0f, 1.8f, 2.6f}, {2.3f, 2.8f, 2.2f}, body},
        {"windscreen", PrimitiveShape::Box, {0.0f, 2.5f, 3.72f}, {1.8f, 0.6f, 0.04f}, palette::windowDark},
        {"stripe", PrimitiveShape::Box, {0.0f, 0.75f, 0.0f}, {2.32f, 0.2f, 7.0f}, palette::white},
    }};
}

// The fresh paint along the left engine's side, which the paint can answers to.
constexpr Vec3 kPaintSideAt{1.4f, 1.0f, 0.0f};
constexpr Vec3 kPaintSideSize{0.8f, 1.6f, 7.8f};

SceneObject& buildEngine(core::Scene& scene, SceneObject& trains, std::string_view name, float z,
                         const core::Colour& colour) {
    SceneObject& engine = scene.create(name, &trains, Vec3(0.0f, 0.0f, z));
    engine.setLocalEulerAngles(kFacingLeft);
    engine.add<ShipMuvinginItro>().setEnabled(false); // until a run starts
    const auto look = engineLook(colour);
    visuals::addParts(engine, look);
    return engine;
}

// The crossing's rails run across the yard.
constexpr float kRailLength = 60.0f;
constexpr float kRailGauge = 1.44f;

void buildCrossingRails(core::Scene& scene, SceneObject& scenery, float z) {
    SceneObject& rails = scene.create("crossingrails", &scenery, Vec3(0.0f, -0.1f, z));
    const Part parts[] = {
        {"railnear",
         PrimitiveShape::Box,
         {0.0f, 0.0f, -kRailGauge * 0.5f},
         {kRailLength, 0.12f, 0.12f},
         palette::railBrown},
        {"railfar",
         PrimitiveShape::Box,
         {0.0f, 0.0f, kRailGauge * 0.5f},
         {kRailLength, 0.12f, 0.12f},
         palette::railBrown},
    };
    visuals::addParts(rails, parts);
}

// The gate bar across the three lanes, red where each lane runs.
constexpr Part kGateLook[] = {
    {"bar", PrimitiveShape::Box, {0.0f, 1.1f, 0.0f}, {7.4f, 0.18f, 0.12f}, palette::white},
    {"markleft", PrimitiveShape::Box, {-2.5f, 1.1f, 0.0f}, {1.0f, 0.2f, 0.14f}, palette::signalRed},
    {"markmiddle", PrimitiveShape::Box, {0.0f, 1.1f, 0.0f}, {1.0f, 0.2f, 0.14f}, palette::signalRed},
    {"markright", PrimitiveShape::Box, {2.5f, 1.1f, 0.0f}, {1.0f, 0.2f, 0.14f}, palette::signalRed},
};

// A signal post at each end of the gate, its red lamp "cd" blinking.
constexpr float kSignalX = 4.4f;
constexpr Part kSignalPost[] = {
    {"post", PrimitiveShape::Box, {0.0f, 1.5f, 0.0f}, {0.18f, 3.0f, 0.18f}, palette::black},
};
constexpr Part kSignalLamp[] = {
    {"lamp", PrimitiveShape::Sphere, {0.0f, 2.7f, -0.15f}, {0.3f, 0.3f, 0.3f}, palette::signalRed},
};

void buildSignals(core::Scene& scene, SceneObject& scenery) {
    for (const float side : {-1.0f, 1.0f}) {
        SceneObject& signal = scene.create("cotden", &scenery, Vec3(side * kSignalX, 0.0f, kGateZ));
        visuals::addParts(signal, kSignalPost);
        visuals::addParts(scene.create(names::cd, &signal), kSignalLamp);
        signal.add<Cotdien>();
    }
}

// The paint can stands beside the left engine's rails, where its painted side passes.
constexpr Vec3 kCanAt{-9.0f, 0.0f, kLeftEngineZ + 1.6f};
constexpr Part kCanLook[] = {
    {"can", PrimitiveShape::Cylinder, {0.0f, 0.3f, 0.0f}, {0.4f, 0.6f, 0.4f}, palette::canTeal},
    {"nozzle", PrimitiveShape::Cylinder, {0.0f, 0.65f, 0.0f}, {0.12f, 0.1f, 0.12f}, palette::white},
};
constexpr Part kSprayLook[] = {
    {"mist", PrimitiveShape::Sphere, {0.0f, 0.9f, -0.6f}, {0.5f, 0.4f, 0.9f}, palette::sprayMist},
};
constexpr Vec3 kCanTriggerAt{0.0f, 0.6f, 0.0f};
constexpr Vec3 kCanTriggerSize{1.2f, 1.2f, 1.2f};

void buildPaintCan(core::Scene& scene, SceneObject& scenery, SceneObject& paintedEngine) {
    SceneObject& side = scene.create(names::pain, &paintedEngine, kPaintSideAt);
    side.addBox(Vec3(0.0f), kPaintSideSize, true);
    paintedEngine.addBody().kinematic = true; // so that its painted side meets the can

    SceneObject& can = scene.create("paintcan", &scenery, kCanAt);
    visuals::addParts(can, kCanLook);
    can.addBox(kCanTriggerAt, kCanTriggerSize, true);
    SceneObject& spray = scene.create("PHUN", &can, Vec3(0.0f), false);
    visuals::addParts(spray, kSprayLook);
    can.add<paintcans>().PHUN = &spray;
}

// The coin sign turns on its pole beside the yard.
constexpr Vec3 kSignAt{6.0f, 0.0f, 40.0f};
static_assert(kSignAt.z < kIntroSceneryEndZ, "the sign is part of the scenery the camera leaves behind");
constexpr Part kSignPole[] = {
    {"pole", PrimitiveShape::Box, {0.0f, 2.0f, 0.0f}, {0.2f, 4.0f, 0.2f}, palette::steel},
};
constexpr float kSignHeight = 4.7f;
constexpr Part kSignFace[] = {
    {"disc", PrimitiveShape::Cylinder, Vec3(0.0f), {1.4f, 0.2f, 1.4f}, palette::coinGold},
};

void buildCoinSign(core::Scene& scene, SceneObject& scenery) {
    SceneObject& pole = scene.create("signpole", &scenery, kSignAt);
    visuals::addParts(pole, kSignPole);
    SceneObject& sign = scene.create("signcoin", &pole, Vec3(0.0f, kSignHeight, 0.0f));
    SceneObject& face = scene.create("signface", &sign);
    face.setLocalEulerAngles(Vec3(90.0f, 0.0f, 0.0f)); // upright, facing the runner
    visuals::addParts(face, kSignFace);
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
    buildEngine(scene, trains, names::Shipmuvingright, kRightEngineZ, palette::locoYellow);
    SceneObject& left = buildEngine(scene, trains, names::Shipmuvingleft, kLeftEngineZ, palette::boardCyan);
    buildCrossingRails(scene, scenery, kRightEngineZ);
    buildCrossingRails(scene, scenery, kLeftEngineZ);

    SceneObject& gate = scene.create("CSSidie", &scenery, Vec3(0.0f, 0.0f, kGateZ));
    visuals::addParts(gate, kGateLook);
    intro.CSSidie = &gate;
    buildSignals(scene, scenery);
    buildPaintCan(scene, scenery, left);
    buildCoinSign(scene, scenery);
    layCoins(scene);
}

} // namespace content
