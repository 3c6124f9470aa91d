#include "content/RunnerContent.hpp"

#include <cmath>
#include <numbers>
#include <span>
#include <string_view>

#include <glm/gtc/matrix_transform.hpp>

#include "content/CharacterModels.hpp"
#include "content/PickupContent.hpp"
#include "content/SoundContent.hpp"
#include "content/Visuals.hpp"
#include "core/anim/AnimParams.hpp"
#include "core/scene/Scene.hpp"
#include "core/ui/Widget.hpp"
#include "flow/UImanager.hpp"
#include "flow/shader.hpp"
#include "game/Vocabulary.hpp"
#include "run/FigurePoses.hpp"
#include "run/Manageritem.hpp"
#include "run/Onhaveitemgiay.hpp"
#include "run/Playermuving.hpp"
#include "run/SwipeControls.hpp"
#include "run/input.hpp"
#include "track/Makesupway.hpp"

namespace content {
namespace {

using core::SceneObject;
using core::Vec3;
namespace palette = visuals::palette;

// The standing runner rests on the ground (top y = -0.17) at y = 0.8.
constexpr Vec3 kRunnerStart{0.0f, 0.8f, 0.0f};
constexpr Vec3 kCapsuleCentre{0.0f, -0.08f, 0.0f};
constexpr float kCapsuleRadius = 0.46f;
constexpr float kCapsuleHeight = 1.77f;
// The pickup trigger wraps the runner a little wider than the capsule.
constexpr Vec3 kPickupSize{1.2f, 1.9f, 1.2f};

// The ground of the test track and its side walls.
constexpr float kGroundTop = -0.17f;
constexpr float kGroundDepth = 1.0f;
constexpr float kGroundWidth = 9.0f;
constexpr float kTrackStartZ = -20.0f;
constexpr float kWallInnerX = 3.9f;
constexpr float kWallThickness = 1.0f;
constexpr float kWallHeight = 6.0f;
// A box of 1 each way, stretched to what it stands for.
constexpr core::MeshSource kGroundSlab{
    [](core::MeshBuilder& b) { b.box(Vec3(0.0f), Vec3(1.0f), palette::groundGrey); }};
constexpr core::MeshSource kWallSlab{[](core::MeshBuilder& b) { b.box(Vec3(0.0f), Vec3(1.0f), palette::wallDark); }};

// A board parent with one child per board of the shop.
SceneObject& makeBoardParent(core::Scene& scene, std::string_view name, SceneObject& parent) {
    SceneObject& holder = scene.create(name, &parent);
    for (const std::string_view board : models::kBoards)
        models::addBoard(scene.create(board, &holder), board);
    return holder;
}

// Each character's foot anchors (where the sneakers go), its board visual and that visual's board
// parent, by the runner's fields.
struct Character {
    std::string_view name;
    std::string_view leftAnchor, rightAnchor, board, boardParent;
    core::ObjectRef Playermuving::*leftField;
    core::ObjectRef Playermuving::*rightField;
    core::ObjectRef Playermuving::*boardField;
    core::ObjectRef Playermuving::*boardParentField;
};
constexpr Character kCharacters[] = {
    {names::nvchinh, "tagettranformgiayleft", "tagettranformgiayright", "van", "vantranform",
     &Playermuving::tagettranformgiayleft, &Playermuving::tagettranformgiayright, &Playermuving::van,
     &Playermuving::vantranform},
    {names::nvgirl, "tagettranformgiayleftgirl", "tagettranformgiayrightgirl", "vangirl", "vantranformgirl",
     &Playermuving::tagettranformgiayleftgirl, &Playermuving::tagettranformgiayrightgirl, &Playermuving::vangirl,
     &Playermuving::vantranformgirl},
    {names::nvgau, "tagettranformgiayleftgau", "tagettranformgiayrightgau", "vangau", "vantranformgau",
     &Playermuving::tagettranformgiayleftgau, &Playermuving::tagettranformgiayrightgau, &Playermuving::vangau,
     &Playermuving::vantranformgau},
    {names::santa, "tagettranformgiayleftsanta", "tagettranformgiayrightsanta", "vansanta", "vantranformsanta",
     &Playermuving::tagettranformgiayleftsanta, &Playermuving::tagettranformgiayrightsanta, &Playermuving::vansanta,
     &Playermuving::vantranformsanta},
};
// The foot anchors of every character.
constexpr Vec3 kLeftFoot{-0.15f, 0.1f, 0.0f};
constexpr Vec3 kRightFoot{0.15f, 0.1f, 0.0f};

void buildCharacters(core::Scene& scene, SceneObject& player, Playermuving& runner) {
    for (const Character& c : kCharacters) {
        SceneObject& model = scene.create(c.name, &player, visuals::kModelOffset);
        model.add<core::AnimParams>().setPoseRules(figureposes::kRunner);
        models::addCharacter(model, c.name);
        runner.*c.leftField = &scene.create(c.leftAnchor, &model, kLeftFoot);
        runner.*c.rightField = &scene.create(c.rightAnchor, &model, kRightFoot);
        SceneObject& board = scene.create(c.board, &model);
        runner.*c.boardField = &board;
        runner.*c.boardParentField = &makeBoardParent(scene, c.boardParent, board);
        runner.Allplayer.push_back(&model);
    }
}

// The power-up visuals. The sneakers are drawn from the point they are fixed at beside a foot
// anchor, each over its foot of the first character (its feet stand where the rule that fixes
// them puts the shoes), and ride the shin; the rest from the runner's origin (the middle of its
// capsule, 1 above the feet): the magnet held in front of the chest where the right hand reaches,
// its field rings around the legs, the glider's canopy above the raised hands, the jetpack on the
// back with a flame under each tank, and the burst of sparks of a pickup around the whole runner.
// The sneakers' spring trigger lies along the sole, reaching a little below it.
constexpr Vec3 kSoleCentre{0.0f, -0.1f, 0.05f};
constexpr Vec3 kSoleSize{0.17f, 0.1f, 0.32f};
constexpr Vec3 kLeftSneakerOnFoot{-0.05f, -0.035f, 0.045f};
constexpr Vec3 kRightSneakerOnFoot{-0.15f, -0.005f, 0.045f};

// A chunky sneaker with a white sole and a stripe, over the figure's own shoe.
void sneaker(core::MeshBuilder& b, const Vec3& at, const core::Colour& upper, const core::Colour& trim) {
    b.roundedBox(at + Vec3(0.0f, 0.01f, 0.0f), Vec3(0.2f, 0.14f, 0.33f), 0.05f, core::Paint(upper).glinting());
    b.box(at + Vec3(0.0f, -0.055f, 0.0f), Vec3(0.21f, 0.04f, 0.34f), palette::white);
    if (b.detailed()) b.box(at + Vec3(0.0f, 0.02f, 0.0f), Vec3(0.215f, 0.03f, 0.2f), trim);
}
constexpr core::MeshSource kSneakerLeft{
    [](core::MeshBuilder& b) { sneaker(b, kLeftSneakerOnFoot, palette::sneakerGreen, palette::white); }};
constexpr core::MeshSource kSneakerRight{
    [](core::MeshBuilder& b) { sneaker(b, kRightSneakerOnFoot, palette::sneakerGreen, palette::white); }};
// Santa's pair: red with white cuffs, over the bear's feet.
constexpr Vec3 kSantaLeftOnFoot{-0.084f, -0.035f, 0.045f};
constexpr Vec3 kSantaRightOnFoot{-0.116f, -0.005f, 0.045f};
constexpr core::MeshSource kSantaSneakerLeft{
    [](core::MeshBuilder& b) { sneaker(b, kSantaLeftOnFoot, palette::santaRed, palette::white); }};
constexpr core::MeshSource kSantaSneakerRight{
    [](core::MeshBuilder& b) { sneaker(b, kSantaRightOnFoot, palette::santaRed, palette::white); }};
// The horseshoe magnet: red arms, a bend and steel tips.
constexpr core::MeshSource kMagnet{[](core::MeshBuilder& b) {
    b.roundedBox(Vec3(0.0f, 0.0f, 0.3f), Vec3(0.32f, 0.1f, 0.12f), 0.03f, core::Paint(palette::magnetRed).glinting());
    for (const float x : {-0.11f, 0.11f})
        b.roundedBox(Vec3(x, 0.0f, 0.44f), Vec3(0.1f, 0.1f, 0.16f), 0.02f, core::Paint(palette::steel).glinting());
}};
constexpr core::MeshSource kMagnetFieldLow{
    [](core::MeshBuilder& b) { b.cylinder(Vec3(0.0f, -0.5f, 0.0f), 1.8f, 0.03f, palette::fieldBlue, 16); }};
constexpr core::MeshSource kMagnetFieldHigh{
    [](core::MeshBuilder& b) { b.cylinder(Vec3(0.0f, 0.3f, 0.0f), 1.4f, 0.03f, palette::fieldViolet, 16); }};
// The glider: a teal canopy, curved, over a black grip bar on two cords.
constexpr core::MeshSource kGlider{[](core::MeshBuilder& b) {
    b.sphere(Vec3(0.0f, 1.25f, 0.0f), Vec3(1.8f, 0.35f, 0.8f), palette::gliderTeal, 14, 5);
    b.box(Vec3(0.0f, 1.0f, 0.1f), Vec3(0.8f, 0.05f, 0.05f), palette::black);
    for (const float x : {-0.38f, 0.38f})
        b.box(Vec3(x, 1.12f, 0.05f), Vec3(0.02f, 0.25f, 0.02f), palette::black);
}};
constexpr Vec3 kTankSize{0.14f, 0.5f, 0.14f};
constexpr float kTankX = 0.13f;
constexpr float kTankY = 0.22f;
constexpr float kTankZ = -0.4f;
// The jetpack on the back: a grey pack, two steel tanks with dark nozzles.
constexpr core::MeshSource kJetpack{[](core::MeshBuilder& b) {
    b.roundedBox(Vec3(0.0f, kTankY, -0.26f), Vec3(0.42f, 0.48f, 0.18f), 0.05f, palette::jetpackGrey);
    for (const float x : {-kTankX, kTankX}) {
        b.capsule(Vec3(x, kTankY, kTankZ), kTankSize.x, kTankSize.y, core::Paint(palette::steel).glinting(), 10);
        b.cylinder(Vec3(x, kTankY - 0.28f, kTankZ), 0.1f, 0.08f, palette::darkSteel, 8);
    }
}};
constexpr Vec3 kFlameSize{0.12f, 0.4f, 0.12f};
constexpr float kFlameY = -0.25f;
constexpr core::MeshSource kFlameLeft{[](core::MeshBuilder& b) {
    b.capsule(Vec3(-kTankX, kFlameY, kTankZ), kFlameSize.x, kFlameSize.y, palette::flameOrange, 8);
}};
constexpr core::MeshSource kFlameRight{[](core::MeshBuilder& b) {
    b.capsule(Vec3(kTankX, kFlameY, kTankZ), kFlameSize.x, kFlameSize.y, palette::flameYellow, 8);
}};
// Sparks thrown out around the runner as a power-up is taken.
constexpr float kSparkRing = 0.55f;
constexpr int kSparks = 12;
constexpr core::MeshSource kPickupSparks{[](core::MeshBuilder& b) {
    for (int i = 0; i < kSparks; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSparks;
        const Vec3 at(std::cos(a) * kSparkRing, -0.1f + 0.35f * std::sin(a * 3.0f), std::sin(a) * kSparkRing);
        b.sphere(at, Vec3(0.09f, 0.14f, 0.09f), i % 2 == 0 ? palette::sparkGold : palette::flashWhite, 4, 2);
    }
}};
constexpr float kPickupSparkSeconds = 0.6f; // as long as the runner shows them

// Hidden visuals the power-ups show on the runner, each bound to the field of its name.
void buildVisuals(core::Scene& scene, SceneObject& player, Playermuving& runner) {
    struct Visual {
        std::string_view name;
        core::ObjectRef Playermuving::*field;
        const core::MeshSource& look;
        core::Limb rides = core::Limb::None;
    };
    const Visual shown[] = {
        {"giayleft", &Playermuving::giayleft, kSneakerLeft, core::Limb::LeftShin},
        {"giayrigh", &Playermuving::giayrigh, kSneakerRight, core::Limb::RightShin},
        {"santagiayleft", &Playermuving::santagiayleft, kSantaSneakerLeft, core::Limb::LeftShin},
        {"santagiayrigh", &Playermuving::santagiayrigh, kSantaSneakerRight, core::Limb::RightShin},
        {"magnet", &Playermuving::magnet, kMagnet},
        {"magnet1", &Playermuving::magnet1, kMagnetFieldLow},
        {"magnet2", &Playermuving::magnet2, kMagnetFieldHigh},
        {"baycao", &Playermuving::baycao, kGlider},
        {"baycaodai", &Playermuving::baycaodai, kJetpack},
        {"baycaodai1", &Playermuving::baycaodai1, kFlameLeft},
        {"baycaodai2", &Playermuving::baycaodai2, kFlameRight},
        {"itemeffct", &Playermuving::itemeffct, kPickupSparks},
    };
    for (const Visual& v : shown) {
        SceneObject& o = scene.create(v.name, &player, Vec3(0.0f), false);
        visuals::addLook(o, v.look).limb = v.rides;
        runner.*v.field = &o;
    }
    runner.itemeffct.get()->get<core::Model>()->burstSeconds = kPickupSparkSeconds;
    // The left sneaker of each pair carries the spring: a thin trigger along its sole.
    for (core::ObjectRef Playermuving::*left : {&Playermuving::giayleft, &Playermuving::santagiayleft}) {
        SceneObject& sneaker = *(runner.*left).get();
        sneaker.setTag(tags::giay);
        sneaker.addBox(kSoleCentre, kSoleSize, true);
        sneaker.add<Onhaveitemgiay>();
    }
    SceneObject& downvan = scene.create("downvan", &player, visuals::kModelOffset, false);
    runner.downvan = &downvan;
    runner.vantranformdown = &makeBoardParent(scene, "vantranformdown", downvan);
}

// The side sensors and the head are triggers that no rule reads: only the capsule touches solids,
// so a roll is never blocked by the head.
void buildSensors(core::Scene& scene, SceneObject& player, Playermuving& runner) {
    constexpr Vec3 kSensorSize{0.2f, 1.0f, 0.6f};
    constexpr float kSensorX = 0.6f;
    SceneObject& right = scene.create("Rightcheck", &player, Vec3(kSensorX, 0.0f, 0.0f));
    right.addBox(Vec3(0.0f), kSensorSize, true);
    SceneObject& left = scene.create("LeftCheck", &player, Vec3(-kSensorX, 0.0f, 0.0f));
    left.addBox(Vec3(0.0f), kSensorSize, true);
    runner.Rightcheck = &right;
    runner.LeftCheck = &left;
    constexpr float kHeadY = 0.55f;
    constexpr float kHeadRadius = 0.3f;
    SceneObject& head = scene.create(names::head, &player, Vec3(0.0f, kHeadY, 0.0f));
    head.addSphere(Vec3(0.0f), kHeadRadius, true);
}

// The two continue buttons of the crash, hidden until a crash shows them.
void buildContinueButtons(core::Scene& scene, Playermuving& runner) {
    constexpr core::Vec2 kButtonSize{420.0f, 160.0f};
    constexpr float kButtonGap = 240.0f;
    const std::pair<std::string_view, core::ObjectRef Playermuving::*> buttons[] = {
        {"savemekeybtn", &Playermuving::savemekeybtn},
        {"savemevid", &Playermuving::savemevid},
    };
    float y = kButtonGap * 0.5f;
    for (const auto& [name, field] : buttons) {
        SceneObject& o = scene.create(name, nullptr, Vec3(0.0f, y, 0.0f), false);
        o.add<core::Button>().size = kButtonSize;
        runner.*field = &o;
        y -= kButtonGap;
    }
}

} // namespace

void registerRunnerStatics() {
    Playermuving::registerStatics();
    Playermuving::registerStateDump();
    Manageritem::registerStatics();
    UImanager::registerStatics();
    registerSoundStatics();
    Makesupway::registerStatics();
}

void buildRunSupport(core::Scene& scene) {
    scene.create("Manageritem", nullptr).add<Manageritem>();
    scene.create("UImanager", nullptr).add<UImanager>();

    buildSoundmanager(scene);

    scene.create("Makesupway", nullptr).add<Makesupway>();
}

void buildRunner(core::Scene& scene) {
    SceneObject& player = scene.create(names::Player, nullptr, kRunnerStart);
    player.setTag(names::Player);
    player.addBody();
    player.addCapsule(kCapsuleCentre, kCapsuleRadius, kCapsuleHeight);
    player.addBox(kCapsuleCentre, kPickupSize, true);
    Playermuving& runner = player.add<Playermuving>();
    runner.destroicoin = std::string(pickups::destroicoin);
    player.add<SwipeControls>();
    player.add<input>();

    buildSensors(scene, player, runner);
    buildCharacters(scene, player, runner);
    buildVisuals(scene, player, runner);
    runner.checkdie = &scene.create("checkdie", nullptr, kRunnerStart);
    for (auto [name, field] :
         {std::pair{"biinhxit", &Playermuving::biinhxit}, std::pair{"biinhxit1", &Playermuving::biinhxit1},
          std::pair{"biinhxit2", &Playermuving::biinhxit2}})
        runner.*field = &scene.create(name, nullptr);
    buildContinueButtons(scene, runner);
    // The blob shadow, a soft dark spot that follows the runner: its rule keeps it under the runner,
    // and its look lies on whatever solid is below it (the ground, a roof), like every contact shadow.
    SceneObject& shadow = scene.create("shader", nullptr, Vec3(kRunnerStart.x, shader::kGroundY, kRunnerStart.z));
    visuals::addShadow(shadow, visuals::kFigureShadow);
    shadow.add<shader>().playertaget = &player;
}

void buildTestTrack(core::Scene& scene, float length) {
    SceneObject& root = scene.create(names::mainmap, nullptr);
    const float trackLength = length - kTrackStartZ;
    const float midZ = (length + kTrackStartZ) * 0.5f;
    SceneObject& ground = scene.create("ground", &root, Vec3(0.0f, kGroundTop - kGroundDepth * 0.5f, midZ));
    ground.setTag(tags::wall);
    const Vec3 groundSize{kGroundWidth, kGroundDepth, trackLength};
    ground.addBox(Vec3(0.0f), groundSize);
    visuals::addLook(ground, kGroundSlab).stretch = groundSize;
    for (const float side : {-1.0f, 1.0f}) {
        const float x = side * (kWallInnerX + kWallThickness * 0.5f);
        SceneObject& wall =
            scene.create(side < 0.0f ? "wallleft" : "wallright", &root, Vec3(x, kGroundTop + kWallHeight * 0.5f, midZ));
        wall.setTag(tags::thanhchan);
        const Vec3 wallSize{kWallThickness, kWallHeight, trackLength};
        wall.addBox(Vec3(0.0f), wallSize);
        visuals::addLook(wall, kWallSlab).stretch = wallSize;
    }
}

} // namespace content
