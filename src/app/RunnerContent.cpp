/*
 * Builds the runner, its support objects and a plain test track in code, by creating scene
 * objects, adding components to them and storing references in the components' fields. Objects are
 * created through make, which sets place and active flag in one call. buildRunner makes the player
 * first, because the sensor, character and visual builders hang their objects under it and fill
 * the fields of its Playermuving. Many of those fields are bound through tables of member
 * pointers, so that an object's name and its field stand side by side. buildRunSupport and
 * buildTestTrack work on the same scene but pass nothing to buildRunner.
 */
#include "app/RunnerContent.hpp"

#include <array>
#include <string_view>

#include "core/AnimParams.hpp"
#include "core/AudioSource.hpp"
#include "core/Scene.hpp"
#include "core/Widget.hpp"
#include "flow/Soundmanager.hpp"
#include "flow/UImanager.hpp"
#include "run/Manageritem.hpp"
#include "run/Playermuving.hpp"
#include "run/SwipeControls.hpp"
#include "run/Vocabulary.hpp"
#include "run/input.hpp"
#include "track/Makesupway.hpp"

namespace app {
namespace {

using core::SceneObject;
using core::Vec3;

// The standing runner rests on the ground (top y = -0.17) at y = 0.8.
constexpr Vec3 kRunnerStart{0.0f, 0.8f, 0.0f};
// With the start height this puts the capsule's lowest point at 0.8 - 0.08 - 1.77 / 2 = -0.165,
// which is 0.005 above the ground top, so the runner starts without overlapping the ground.
constexpr Vec3 kCapsuleCentre{0.0f, -0.08f, 0.0f};
constexpr float kCapsuleRadius = 0.46f;
constexpr float kCapsuleHeight = 1.77f;
// The pickup trigger wraps the runner a little wider than the capsule.
constexpr Vec3 kPickupSize{1.2f, 1.9f, 1.2f};
// The models stand 1 below the runner's origin (their feet on the ground).
constexpr Vec3 kModelOffset{0.0f, -1.0f, 0.0f};
// The characters' board parents and vantranformdown all get their children from this list in this
// order, so a board added here appears under each of them.
constexpr std::array<std::string_view, 3> kBoards = {"vanchinh", "vantron", "vancamap"};

// The ground of the test track and its side walls.
constexpr float kGroundTop = -0.17f;
constexpr float kGroundDepth = 1.0f;
constexpr float kGroundWidth = 9.0f;
constexpr float kTrackStartZ = -20.0f;
constexpr float kWallInnerX = 3.9f;
constexpr float kWallThickness = 1.0f;
constexpr float kWallHeight = 6.0f;

// The position is relative to the parent; a null parent is passed for top-level objects. Callers
// keep the returned reference while they create further objects, so scene.create must not move
// objects it has already made.
SceneObject& make(core::Scene& scene, std::string_view name, SceneObject* parent, const Vec3& local = Vec3(0.0f),
                  bool active = true) {
    SceneObject& o = scene.create(name, parent);
    o.setLocalPosition(local);
    o.setActive(active);
    return o;
}

// A board parent with one child per board of the shop.
SceneObject& makeBoardParent(core::Scene& scene, std::string_view name, SceneObject& parent) {
    SceneObject& holder = make(scene, name, &parent);
    for (const std::string_view board : kBoards)
        make(scene, board, &holder);
    return holder;
}

// One row ties the object names of a character to the Playermuving fields that receive them, which
// lets a single loop fill different fields per character. The four member pointers share one type,
// so a swapped pair would still compile; keep them in the order left, right, board, board parent.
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
};
// The foot anchors of every character.
constexpr Vec3 kLeftFoot{-0.15f, 0.1f, 0.0f};
constexpr Vec3 kRightFoot{0.15f, 0.1f, 0.0f};

void buildCharacters(core::Scene& scene, SceneObject& player, Playermuving& runner) {
    for (const Character& c : kCharacters) {
        SceneObject& model = make(scene, c.name, &player, kModelOffset);
        model.add<core::AnimParams>();
        runner.*c.leftField = &make(scene, c.leftAnchor, &model, kLeftFoot);
        runner.*c.rightField = &make(scene, c.rightAnchor, &model, kRightFoot);
        SceneObject& board = make(scene, c.board, &model);
        runner.*c.boardField = &board;
        // The board parent hangs under the board and the board under the model, so moving the
        // model carries the whole chain along.
        runner.*c.boardParentField = &makeBoardParent(scene, c.boardParent, board);
        // Allplayer is filled in the row order of kCharacters, so reordering that table changes
        // the index of each model.
        runner.Allplayer.push_back(&model);
    }
}

// Hidden visuals the power-ups show on the runner, each bound to the field of its name.
void buildVisuals(core::Scene& scene, SceneObject& player, Playermuving& runner) {
    const std::pair<std::string_view, core::ObjectRef Playermuving::*> visuals[] = {
        {"giayleft", &Playermuving::giayleft},
        {"giayrigh", &Playermuving::giayrigh},
        {"santagiayleft", &Playermuving::santagiayleft},
        {"santagiayrigh", &Playermuving::santagiayrigh},
        {"magnet", &Playermuving::magnet},
        {"magnet1", &Playermuving::magnet1},
        {"magnet2", &Playermuving::magnet2},
        {"baycao", &Playermuving::baycao},
        {"baycaodai", &Playermuving::baycaodai},
        {"baycaodai1", &Playermuving::baycaodai1},
        {"baycaodai2", &Playermuving::baycaodai2},
        {"itemeffct", &Playermuving::itemeffct},
    };
    for (const auto& [name, field] : visuals)
        runner.*field = &make(scene, name, &player, Vec3(0.0f), false);
    // Kept out of the table because it needs the model offset and a board holder of its own
    // beneath it.
    SceneObject& downvan = make(scene, "downvan", &player, kModelOffset, false);
    runner.downvan = &downvan;
    runner.vantranformdown = &makeBoardParent(scene, "vantranformdown", downvan);
}

// The side sensors and the head are triggers that no rule reads: only the capsule touches solids,
// so a roll is never blocked by the head.
void buildSensors(core::Scene& scene, SceneObject& player, Playermuving& runner) {
    constexpr Vec3 kSensorSize{0.2f, 1.0f, 0.6f};
    // The sensor boxes are 0.2 wide, so they cover 0.5 to 0.7 on either side of the runner, just
    // beyond the capsule's radius of 0.46.
    constexpr float kSensorX = 0.6f;
    SceneObject& right = make(scene, "Rightcheck", &player, Vec3(kSensorX, 0.0f, 0.0f));
    right.addBox(Vec3(0.0f), kSensorSize, true);
    SceneObject& left = make(scene, "LeftCheck", &player, Vec3(-kSensorX, 0.0f, 0.0f));
    left.addBox(Vec3(0.0f), kSensorSize, true);
    runner.Rightcheck = &right;
    runner.LeftCheck = &left;
    constexpr float kHeadY = 0.55f;
    constexpr float kHeadRadius = 0.3f;
    SceneObject& head = make(scene, names::head, &player, Vec3(0.0f, kHeadY, 0.0f));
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
    // The gap is measured between centres: the buttons land at y = 120 and y = -120, which leaves
    // 80 free between two boxes 160 high.
    float y = kButtonGap * 0.5f;
    for (const auto& [name, field] : buttons) {
        SceneObject& o = make(scene, name, nullptr, Vec3(0.0f, y, 0.0f), false);
        o.add<core::Button>().size = kButtonSize;
        runner.*field = &o;
        y -= kButtonGap;
    }
}

} // namespace

// Needs no scene, since it forwards to static functions of the classes. A further component with
// statics to register needs its own line here.
void registerRunnerStatics() {
    Playermuving::registerStatics();
    Playermuving::registerStateDump();
    Manageritem::registerStatics();
    UImanager::registerStatics();
    Soundmanager::registerStatics();
    Makesupway::registerStatics();
}

void buildRunSupport(core::Scene& scene) {
    make(scene, "Manageritem", nullptr).add<Manageritem>();
    SceneObject& flow = make(scene, "UImanager", nullptr);
    UImanager& ui = flow.add<UImanager>();
    // The panel starts hidden while the bar beneath it keeps its own flag on, so the panel's flag
    // is the one to switch.
    SceneObject& panel = make(scene, "panelslidervan", nullptr, Vec3(0.0f), false);
    panel.add<core::Widget>();
    SceneObject& bar = make(scene, "timeriteam", &panel);
    bar.add<core::Slider>();
    ui.panelslidervan = &panel;
    ui.timeriteam = &bar;

    SceneObject& sound = make(scene, "Soundmanager", nullptr);
    // The audio sources are created as children first, so they already exist when Soundmanager is
    // added below.
    for (const std::string_view name : {names::backgroud, names::police, names::slide, names::coin, names::rung,
                                        names::Getitem, names::Uiclick, names::PlayAgian, names::newhighscore})
        make(scene, name, &sound).add<core::AudioSource>();
    sound.add<Soundmanager>();

    make(scene, "Makesupway", nullptr).add<Makesupway>();
}

void buildRunner(core::Scene& scene) {
    SceneObject& player = make(scene, names::Player, nullptr, kRunnerStart);
    player.setTag(names::Player);
    player.addBody();
    player.addCapsule(kCapsuleCentre, kCapsuleRadius, kCapsuleHeight);
    player.addBox(kCapsuleCentre, kPickupSize, true);
    // This reference is used after two more components have been added to the player, so adding a
    // component must not move the earlier ones.
    Playermuving& runner = player.add<Playermuving>();
    player.add<SwipeControls>();
    player.add<input>();

    buildSensors(scene, player, runner);
    buildCharacters(scene, player, runner);
    buildVisuals(scene, player, runner);
    // A top-level object, not a child of the player: it starts at the same place but is not
    // carried along when the runner moves.
    runner.checkdie = &make(scene, "checkdie", nullptr, kRunnerStart);
    for (auto [name, field] :
         {std::pair{"biinhxit", &Playermuving::biinhxit}, std::pair{"biinhxit1", &Playermuving::biinhxit1},
          std::pair{"biinhxit2", &Playermuving::biinhxit2}})
        runner.*field = &make(scene, name, nullptr);
    buildContinueButtons(scene, runner);
}

void buildTestTrack(core::Scene& scene, float length) {
    SceneObject& root = make(scene, names::mainmap, nullptr);
    // The track runs from z = -20 to z = length. For length 100 the boxes are 120 long and centred
    // at z = 40. The length must be greater than -20, or the boxes get no positive size.
    const float trackLength = length - kTrackStartZ;
    const float midZ = (length + kTrackStartZ) * 0.5f;
    SceneObject& ground = make(scene, "ground", &root, Vec3(0.0f, kGroundTop - kGroundDepth * 0.5f, midZ));
    // The ground carries the wall tag while the side walls carry thanhchan, so code that tells the
    // two apart must go by these tags and not by the object names.
    ground.setTag(tags::wall);
    ground.addBox(Vec3(0.0f), Vec3(kGroundWidth, kGroundDepth, trackLength));
    for (const float side : {-1.0f, 1.0f}) {
        // Boxes are placed by their centre, so half the thickness is added to keep the inner face
        // at 3.9: the centres lie at x = -4.4 and x = 4.4. The height is treated alike, which puts
        // the foot of the wall level with the ground top.
        const float x = side * (kWallInnerX + kWallThickness * 0.5f);
        SceneObject& wall =
            make(scene, side < 0.0f ? "wallleft" : "wallright", &root, Vec3(x, kGroundTop + kWallHeight * 0.5f, midZ));
        wall.setTag(tags::thanhchan);
        wall.addBox(Vec3(0.0f), Vec3(kWallThickness, kWallHeight, trackLength));
    }
}

} // namespace app
