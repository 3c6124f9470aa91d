#include "content/RigContent.hpp"

#include "content/IntroContent.hpp"

#include <string>
#include <string_view>

#include <glm/gtc/matrix_transform.hpp>

#include "content/FigureLooks.hpp"
#include "content/Visuals.hpp"
#include "core/anim/AnimParams.hpp"
#include "core/scene/Camera.hpp"
#include "core/scene/Scene.hpp"
#include "game/Vocabulary.hpp"
#include "run/Camerafolow.hpp"
#include "run/FigurePoses.hpp"
#include "run/IKanimation.hpp"
#include "run/Perencamera.hpp"
#include "run/RigAnimation.hpp"
#include "run/TagetLockAT.hpp"
#include "run/folow.hpp"
#include "track/Effectswendie.hpp"
#include "track/IkEmty.hpp"
#include "track/emty.hpp"
#include "track/mapitro.hpp"

namespace content {
namespace {

using core::SceneObject;
using core::Vec3;
namespace palette = visuals::palette;

constexpr std::string_view kEffectsPrefab = "Effects";

// Running, the rig sits 3 above and 5 behind the standing runner (at y 0.8), straight behind its lane.
constexpr float kRigHeight = 3.0f;
constexpr float kRigLateral = 0.0f;
constexpr float kRigForward = -5.0f;
// The menu view stands far enough back to frame both the runner's start place (the origin) and the
// character's menu pose 7 behind it; a run's start moves the rig in behind the runner.
constexpr Vec3 kMenuView{0.0f, 2.8f, -14.0f};
// The intro starts high above the yard, behind the start.
constexpr Vec3 kIntroFrom{0.0f, 12.0f, -25.0f};
// The jetpack's speed streaks stand in front of the camera.
constexpr Vec3 kFlyEffectAt{0.0f, -1.0f, 6.0f};
// Thin streaks rushing past the edges of the view.
constexpr Vec3 kStreakSize{0.03f, 0.03f, 3.0f};
constexpr visuals::Part kSpeedStreaks[] = {
    {visuals::Shape::Box, {-1.4f, 0.6f, 0.0f}, kStreakSize, palette::streakWhite},
    {visuals::Shape::Box, {1.4f, 0.4f, 0.5f}, kStreakSize, palette::streakWhite},
    {visuals::Shape::Box, {-0.9f, -0.5f, 1.0f}, kStreakSize, palette::streakWhite},
    {visuals::Shape::Box, {1.0f, -0.6f, -0.5f}, kStreakSize, palette::streakWhite},
};
constexpr core::MeshSource kSpeedStreaksLook{[](core::MeshBuilder& b) { visuals::build(b, kSpeedStreaks); }};
// The camera sees the whole laid track ahead.
constexpr float kFarClip = 250.0f;
// The shop's character view (orthographic) is 4.4 high: a figure standing in its upper half fills
// most of that half.
constexpr float kShopViewHalfHeight = 2.2f;

// The look-at point rides 14 ahead of the runner, so with the target kept 10 behind it the camera
// looks at a spot 4 ahead of the runner and half a metre above.
constexpr Vec3 kLookAheadPoint{0.0f, 0.0f, 14.0f};
constexpr float kLookHeight = 0.5f;

// The effect of a continue after a crash: a flash in front of the camera that swells and fades
// over the half second it lasts.
constexpr core::MeshSource kReviveFlash{
    [](core::MeshBuilder& b) { b.sphere(Vec3(0.0f), Vec3(2.0f), palette::flashWhite, 12, 6); }};

// The officer stands on the ground like the runner (model 1 below its origin), starting far behind.
constexpr Vec3 kOfficerStart{0.0f, 0.8f, -folow::kStartDistance};
constexpr Vec3 kHatOffset{0.0f, 0.95f, 0.0f};
// The officer's cap, a piece of its own that his routine shows and hides, riding his head: a dark
// blue crown flaring to a flat top, a black band and visor, a gold badge; drawn down from the cap's
// point onto the top of his head.
constexpr core::MeshSource kCap{[](core::MeshBuilder& b) {
    const int around = b.detailed() ? 14 : 8;
    const core::Vec2 crown[] = {{0.185f, -0.25f}, {0.19f, -0.18f}, {0.23f, -0.12f}, {0.22f, -0.1f}, {0.0f, -0.09f}};
    b.lathe(crown, Vec3(0.0f, 0.0f, -0.01f), palette::policeBlue, around);
    b.cylinder(Vec3(0.0f, -0.22f, -0.01f), 0.385f, 0.05f, palette::black, around);
    const core::MeshBuilder::Frame visor(
        b, glm::rotate(glm::translate(core::Mat4(1.0f), Vec3(0.0f, -0.245f, 0.2f)), 0.35f, Vec3(1.0f, 0.0f, 0.0f)));
    b.roundedBox(Vec3(0.0f), Vec3(0.3f, 0.025f, 0.14f), 0.01f, palette::black);
    b.box(Vec3(0.0f, 0.1f, -0.02f), Vec3(0.07f, 0.07f, 0.02f), core::Paint(palette::badgeGold).glinting());
}};
// The mark the opening run-up heads for: the runner's start.
constexpr Vec3 kStartMark{0.0f, 0.0f, 0.0f};

SceneObject* runnerObject(core::Scene& scene) { return scene.findIncludingInactive(names::Player); }

void registerEffectsPrefab(core::Scene& scene) {
    scene.registerPrefab(kEffectsPrefab, [](SceneObject& root) {
        root.add<Effectswendie>();
        visuals::addLook(root, kReviveFlash).burstSeconds = Effectswendie::kLife;
    });
}

// The camera and its aim: held at the rig's "folowtofly" during a run, turned toward "TagetLockAT".
void buildCamera(core::Scene& scene, SceneObject& rig, SceneObject* player) {
    SceneObject& hold = scene.create("folowtofly", &rig);
    SceneObject& look = scene.create("TagetLockAT", nullptr, kMenuView + kLookAheadPoint);
    TagetLockAT& lock = look.add<TagetLockAT>();
    lock.height = kLookHeight;
    if (player) lock.TAGETPLAYER = &scene.create("TAGETPLAYER", player, kLookAheadPoint);

    SceneObject& camera = scene.create("camerafolow", nullptr, kMenuView);
    core::Camera& lens = camera.add<core::Camera>();
    lens.farClip = kFarClip;
    lens.orthographicSize = kShopViewHalfHeight;
    lens.focus = player;            // nothing between the camera and the runner hides the runner
    camera.add<core::AnimParams>(); // the run camera's controller ("play", "again")
    Camerafolow& aim = camera.add<Camerafolow>();
    aim.tagetlockat = &look;
    aim.folowtofly = &hold;
    aim.Effects = std::string(kEffectsPrefab);
}

// The officer grabs each character at its back; the runner's own hands reach up during the short
// flight and the right one holds the magnet.
struct Character {
    std::string_view model;
    std::string_view grabPoint;
    core::ObjectRef IkEmty::*grabField;
};
constexpr Character kCharacters[] = {
    {names::nvchinh, "positionmangnetl", &IkEmty::positionmangnetl},
    {names::nvgirl, "positionmangnetlgirl", &IkEmty::positionmangnetlgirl},
    {names::nvgau, "positionmangnetlgau", &IkEmty::positionmangnetlgau},
    {names::santa, "positionmangnetlsanta", &IkEmty::positionmangnetlsanta},
};
constexpr Vec3 kGrabPoint{0.0f, 1.3f, -0.3f};
constexpr Vec3 kRightHandUp{0.35f, 2.0f, 0.1f};
constexpr Vec3 kLeftHandUp{-0.35f, 2.0f, 0.1f};

void buildHands(core::Scene& scene, SceneObject& player, IkEmty& officerHands) {
    SceneObject* magnet = player.child("magnet");
    for (const Character& c : kCharacters) {
        SceneObject* model = player.child(c.model);
        if (!model) continue;
        officerHands.*c.grabField = &scene.create(c.grabPoint, model, kGrabPoint);
        auto* controller = model->get<core::AnimParams>();
        if (!controller) continue;
        controller->ikPass = true;
        IKanimation& hands = model->add<IKanimation>();
        hands.animationPlayer = controller;
        hands.positionRighHand = &scene.create("positionRighHand", model, kRightHandUp);
        hands.positionLeftHand = &scene.create("positionLeftHand", model, kLeftHandUp);
        hands.positionmangnetl = magnet;
    }
    // Until the saved character is read, the hands reach for the first character's point.
    officerHands.maintaget = officerHands.positionmangnetl;
}

} // namespace

void registerRigStatics() {
    Perencamera::registerStatics();
    Perencamera::registerStateDump();
    Camerafolow::registerStatics();
    TagetLockAT::registerStatics();
    folow::registerStatics();
    emty::registerStatics();
    emty::registerStateDump();
    IkEmty::registerStatics();
    IKanimation::registerStatics();
    mapitro::registerStatics();
}

void buildCameraRig(core::Scene& scene) {
    registerEffectsPrefab(scene);
    SceneObject* player = runnerObject(scene);

    SceneObject& rigObject = scene.create("Perencamera", nullptr, kMenuView);
    // The loading screen switches the rig's controller on, which starts the intro.
    rigObject.add<core::AnimParams>().setEnabled(false);
    Perencamera& rig = rigObject.add<Perencamera>();
    rig.target = player;
    rig.height1 = kRigLateral;
    rig.height2 = kRigForward;
    Perencamera::height = kRigHeight;
    SceneObject& streaks = scene.create("EffctsFly", &rigObject, kFlyEffectAt, false);
    visuals::addLook(streaks, kSpeedStreaksLook);
    rig.EffctsFly = &streaks;
    RigAnimation& intro = rigObject.add<RigAnimation>();
    intro.introFrom = kIntroFrom;
    intro.menuView = kMenuView;
    intro.introBehindZ = kIntroSceneryEndZ;

    buildCamera(scene, rigObject, player);
}

void buildChaser(core::Scene& scene) {
    SceneObject* player = runnerObject(scene);

    SceneObject& officer = scene.create("emty", nullptr, kOfficerStart);
    folow& trail = officer.add<folow>();
    trail.target = player;
    core::AnimParams& controller = officer.add<core::AnimParams>();
    controller.setPoseRules(figureposes::kOfficer);
    controller.ikPass = true;
    emty& chaser = officer.add<emty>();
    visuals::addFigure<visuals::kOfficerLook>(scene.create(names::police, &officer, visuals::kModelOffset, false));
    visuals::addShadow(officer, visuals::kFigureShadow);
    SceneObject& cap = scene.create("conhat", &officer, kHatOffset, false);
    visuals::addLook(cap, kCap).limb = core::Limb::Head;
    chaser.conhat = &cap;
    chaser.playertaget = &scene.create("playertaget", nullptr, kStartMark);

    IkEmty& hands = officer.add<IkEmty>();
    hands.animationPlayer = &controller;
    if (player) buildHands(scene, *player, hands);
}

} // namespace content
