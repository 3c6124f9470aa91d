#include "run/RigAnimation.hpp"

#include "core/anim/AnimParams.hpp"
#include "core/scene/Scene.hpp"
#include "game/Vocabulary.hpp"
#include "run/Perencamera.hpp"
#include "run/Playermuving.hpp"

void RigAnimation::Update() {
    Perencamera* rig = object().get<Perencamera>();
    if (rig && stage_ == Stage::LeavingIntro) {
        // The rig's own controller is off by then: the follow alone moves the camera.
        if (object().position().z > introBehindZ) {
            rig->HidemapItro();
            stage_ = Stage::Done;
        }
        return;
    }
    const core::AnimParams* controller = object().get<core::AnimParams>();
    if (!rig || !controller || !controller->enabled()) return;
    switch (stage_) {
    case Stage::Waiting:
        clock_ = 0.0f;
        object().setPosition(introFrom);
        stage_ = Stage::Intro;
        break;
    case Stage::Intro:
        clock_ += scene().time().deltaTime;
        object().setPosition(glm::mix(introFrom, menuView, core::clamp01(clock_ / kIntroTime)));
        if (clock_ >= kIntroTime) {
            rig->OpenUIAnimation();
            stage_ = Stage::Menu;
        }
        break;
    case Stage::Menu:
        if (controller->getBool(anim::play)) stage_ = Stage::MovingIn;
        break;
    case Stage::MovingIn:
        // The rig's start ramp counts from the run's opening speed, so it waits for the run.
        if (Playermuving::isplay) {
            rig->playallgame();
            stage_ = Stage::LeavingIntro;
        }
        break;
    case Stage::LeavingIntro:
    case Stage::Done: break;
    }
}
