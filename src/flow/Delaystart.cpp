#include "flow/Delaystart.hpp"

#include "core/anim/AnimParams.hpp"
#include "core/anim/Timeline.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/Statics.hpp"
#include "core/ui/UiRefs.hpp"
#include "flow/inthepanelpause.hpp"
#include "game/Vocabulary.hpp"
#include "run/Playermuving.hpp"

int Delaystart::delaysecons = Delaystart::kCountFrom;

void Delaystart::registerStatics() { core::Statics::of("Delaystart").add("delaysecons", &delaysecons); }

void Delaystart::OnEnable() {
    // The end of a countdown switches the display's animation off; showing the display again
    // starts the next countdown from its beginning, unless the pause panel's scaled-time resume
    // ("delay") is the one showing it.
    auto* animation = object().get<core::Timeline>();
    if (!animation) return;
    const auto* controller = object().get<core::AnimParams>();
    if (controller && controller->getBool(anim::delay)) return;
    // The runner and the chaser stand still from the first count; the time stands still too, so
    // nothing sets them off before the last.
    if (Playermuving* runner = Playermuving::instance()) runner->PauseGame();
    animation->setEnabled(true);
    animation->play();
}

void Delaystart::Start() {
    Getvalue();
    delaysecons = kCountFrom;
}

void Delaystart::Getvalue() { uiref::setNumber(delaysecon, delaysecons); }

// The countdown's end sets the runner and the chaser off again at the resume speed (15, or 28 on
// the jetpack), whatever the runner ran at before the pause.
void Delaystart::showdelaytext() {
    Getvalue();
    --delaysecons;
    if (delaysecons <= 0) endCountdown();
}

void Delaystart::endCountdown() {
    delaysecons = kCountFrom;
    if (auto* animation = object().get<core::Timeline>()) animation->setEnabled(false);
    scene().time().timeScale = inthepanelpause::datatime;
    if (Playermuving* runner = Playermuving::instance()) runner->ExitPause();
    object().setActive(false);
}
