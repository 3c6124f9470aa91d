/*
 * Start runs the opening routine of the openitrotxt on the same object; Update then waits for exir
 * and adds up scaled time, about 1.67 s, before calling off.
 */
#include "flow/IntroAnimation.hpp"

#include "core/anim/AnimParams.hpp"
#include "core/scene/Scene.hpp"
#include "flow/openitrotxt.hpp"
#include "game/Vocabulary.hpp"

void IntroAnimation::Start() {
    if (auto* intro = object().get<openitrotxt>()) intro->startRoutine(intro->startopen());
}

void IntroAnimation::Update() {
    auto* intro = object().get<openitrotxt>();
    if (!intro || !intro->amin || !intro->amin->getBool(anim::exir)) return;
    leaving_ += scene().time().deltaTime;
    if (leaving_ >= kLeaveSeconds) intro->off();
}
