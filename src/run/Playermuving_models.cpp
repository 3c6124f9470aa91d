// The runner's models: the chosen character with its sneakers, the chosen board, the board's
// mounting and ending, and the poses of the menu and of a run start.

#include <glm/gtc/quaternion.hpp>

#include "core/anim/AnimParams.hpp"
#include "core/scene/Scene.hpp"
#include "core/ui/UiRefs.hpp"
#include "economy/managerdata.hpp"
#include "flow/UImanager.hpp"
#include "game/Vocabulary.hpp"
#include "run/IKanimation.hpp"
#include "run/Manageritem.hpp"
#include "run/Playermuving.hpp"

namespace {

// Sneaker visuals sit beside each character's foot anchors.
struct SneakerFit {
    std::string_view character;
    core::ObjectRef Playermuving::*left;
    core::ObjectRef Playermuving::*right;
    core::ObjectRef Playermuving::*leftAnchor;
    core::ObjectRef Playermuving::*rightAnchor;
    core::Vec3 leftOffset;
    core::Vec3 rightOffset;
};
const SneakerFit kSneakerFits[] = {
    {names::nvchinh,
     &Playermuving::giayleft,
     &Playermuving::giayrigh,
     &Playermuving::tagettranformgiayleft,
     &Playermuving::tagettranformgiayright,
     {0.2f, 0.0f, 0.0f},
     {0.2f, 0.0f, 0.0f}},
    {names::nvgirl,
     &Playermuving::giayleft,
     &Playermuving::giayrigh,
     &Playermuving::tagettranformgiayleftgirl,
     &Playermuving::tagettranformgiayrightgirl,
     {0.1f, 0.0f, 0.0f},
     {0.1f, -0.03f, 0.0f}},
    {names::nvgau,
     &Playermuving::santagiayleft,
     &Playermuving::santagiayrigh,
     &Playermuving::tagettranformgiayleftgau,
     &Playermuving::tagettranformgiayrightgau,
     {0.1f, 0.0f, 0.0f},
     {0.1f, -0.03f, 0.0f}},
    {names::santa,
     &Playermuving::santagiayleft,
     &Playermuving::santagiayrigh,
     &Playermuving::tagettranformgiayleftsanta,
     &Playermuving::tagettranformgiayrightsanta,
     {0.1f, 0.0f, 0.0f},
     {0.1f, -0.03f, 0.0f}},
};

void attachAt(const core::ObjectRef& visual, const core::ObjectRef& anchor, const core::Vec3& offset) {
    core::SceneObject* v = visual.get();
    core::SceneObject* a = anchor.get();
    if (!v || !a) return;
    v->setPosition(a->position() + offset);
    v->setParent(a, true);
}

// The menu pose: the model stands aside on the platform.
constexpr core::Vec3 kMenuModelPosition{-1.25f, 0.0f, -7.0f};
// At a run start from the menu the model turns toward this point.
constexpr core::Vec3 kStartLookAt{0.0f, 0.2f, -3.3f};
constexpr float kModelBelowRunner = 1.0f;
// A run starts with the runner standing in the middle lane.
constexpr float kRunStartHeight = 0.8f;
// Mounting a board raises the model by 0.3; the board's end lowers it by 0.8.
constexpr float kBoardRaise = 0.3f;
constexpr float kBoardEndLower = 0.8f;
// The board's timer bar, 300 ticks of 0.1 s.
constexpr int kBoardBarValue = 300;

} // namespace

void Playermuving::setTranformitem() {
    const managerdata* data = managerdata::instance();
    const std::string character = data ? data->Getnowcharacter() : std::string();
    for (const core::ObjectRef& ref : Allplayer) {
        core::SceneObject* model = ref.get();
        if (!model) continue;
        if (model->name() != character) {
            model->setActive(false);
            continue;
        }
        model->setActive(true);
        playermodol = object().child(character);
        for (const SneakerFit& fit : kSneakerFits) {
            if (fit.character != character) continue;
            attachAt(this->*fit.left, this->*fit.leftAnchor, fit.leftOffset);
            attachAt(this->*fit.right, this->*fit.rightAnchor, fit.rightOffset);
        }
    }
    core::SceneObject* model = playermodol.get();
    animationPlayer = model ? model->get<core::AnimParams>() : nullptr;
}

void Playermuving::loaddatavan() {
    const managerdata* data = managerdata::instance();
    const std::string board = data ? data->Getvanuser() : std::string();
    const std::pair<core::ObjectRef*, std::vector<core::ObjectRef>*> parents[] = {
        {&vantranform, &vantranformlist},         {&vantranformgau, &vantranformlistgau},
        {&vantranformgirl, &vantranformlistgirl}, {&vantranformsanta, &vantranformlistsanta},
        {&vantranformdown, &vantranformdownlist},
    };
    // Each list holds each board once, however often the boards are chosen again (each return from
    // the character view does).
    for (const auto& [parentRef, list] : parents) {
        uiref::gatherChildren(*parentRef, *list);
        uiref::showOnlyNamed(*list, board);
    }
}

void Playermuving::playagainanimation() {
    core::SceneObject* model = playermodol.get();
    if (!model) return;
    model->setPosition(kMenuModelPosition);
    model->setEulerAngles(rotationanimation);
}

void Playermuving::muvingtomodelonthestart() {
    if (core::SceneObject* model = playermodol.get()) {
        const core::Vec3 towards = kStartLookAt - model->position();
        if (glm::dot(towards, towards) > 0.0f)
            model->setRotation(glm::quatLookAtLH(glm::normalize(towards), core::Vec3(0.0f, 1.0f, 0.0f)));
    }
    if (animationPlayer) animationPlayer->applyRootMotion = false;
    setAnim(anim::play, true);
}

void Playermuving::intheplaysceenmain() {
    runStartPose();
    setAnim(anim::play, true);
    setAnim(anim::again, false);
    for (const core::ObjectRef* prop : {&biinhxit, &biinhxit1, &biinhxit2})
        uiref::show(*prop, false);
}

core::Routine Playermuving::delayfordestroiitemmain() {
    managerdata* data = managerdata::instance();
    if (!data || data->getvan() <= 0) co_return;
    setalowvan();
    if (UImanager* flow = UImanager::instance())
        flow->startRoutine(flow->delayslideritem(kBoardBarValue, powerup::van));
    co_await core::WaitNextFrame{};
}

void Playermuving::setalowvan() {
    // A board is taken from the stock while there is one. A board picked up while riding restarts
    // the ride through the bar, which mounts again: with the stock empty that mount is the board
    // just picked up, and the stock does not go below zero.
    if (managerdata* data = managerdata::instance(); data && data->getvan() > 0) data->savevan(-1);
    SetVan(true);
    setAnim(anim::van, true);
    gocquay = object().eulerAngles();
    moveModel(core::Vec3(0.0f, kBoardRaise, 0.0f));
}

void Playermuving::SetVan(bool on) {
    for (const core::ObjectRef* board : {&van, &vangirl, &vangau, &vansanta})
        uiref::show(*board, on);
}

void Playermuving::SetFLyLong(bool on) {
    for (const core::ObjectRef* pack : {&baycaodai, &baycaodai1, &baycaodai2})
        uiref::show(*pack, on);
}

void Playermuving::stopanimationitem(std::string_view parameter, std::string_view name) {
    setAnim(parameter, false);
    if (name == powerup::van) {
        setModelRotation(gocquay);
        moveModel(core::Vec3(0.0f, -kBoardEndLower, 0.0f));
        Manageritem::van = false;
        setAnim(anim::van, false);
        SetVan(false);
    } else if (name == powerup::giay) {
        // The capsule keeps the sneakers' size until the next roll without them.
        Manageritem::giay = false;
        setAnim(anim::rungiay, false);
        for (const core::ObjectRef* visual : {&giayleft, &downvan, &giayrigh, &santagiayleft, &santagiayrigh})
            uiref::show(*visual, false);
    } else if (name == powerup::x2coin) {
        Manageritem::x2coin = false;
    } else if (name == powerup::jupm) {
        Manageritem::baycoin = false;
    } else if (name == powerup::hutcoin) {
        for (const core::ObjectRef* visual : {&magnet, &magnet1, &magnet2})
            uiref::show(*visual, false);
        IKanimation::iklegth = 0.0f;
        Manageritem::hutcoin = false;
    }
}

void Playermuving::placeModelUnderRunner() {
    if (core::SceneObject* model = playermodol.get())
        model->setPosition(object().position() - core::Vec3(0.0f, kModelBelowRunner, 0.0f));
}

void Playermuving::moveModel(const core::Vec3& offset) {
    if (core::SceneObject* model = playermodol.get()) model->translateWorld(offset);
}

void Playermuving::setModelRotation(const core::Vec3& euler) {
    if (core::SceneObject* model = playermodol.get()) model->setEulerAngles(euler);
}

void Playermuving::runStartPose() {
    const core::Vec3 p = object().position();
    scene().physics().teleport(object(), core::Vec3(0.0f, kRunStartHeight, p.z));
    posisonanimation = object().position() - core::Vec3(0.0f, kModelBelowRunner, 0.0f);
    backtodie();
    if (core::SceneObject* model = playermodol.get()) {
        model->setPosition(posisonanimation);
        rotationanimation.y = 0.0f;
        model->setEulerAngles(rotationanimation);
    }
    if (animationPlayer) animationPlayer->applyRootMotion = false;
}
