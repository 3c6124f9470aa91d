#include "flow/Soundmanager.hpp"

#include "core/audio/AudioSource.hpp"
#include "core/scene/SceneObject.hpp"
#include "core/scene/Statics.hpp"
#include "economy/managerdata.hpp"
#include "game/Vocabulary.hpp"

core::ObjectRef Soundmanager::soundmanager;

Soundmanager* Soundmanager::instance() { return soundmanager.as<Soundmanager>(); }

void Soundmanager::registerStatics() { core::Statics::of("Soundmanager").add("soundmanager", &soundmanager); }

void Soundmanager::Start() {
    soundmanager = &object();
    const core::SceneObject& o = object();
    backgrod = o.child(names::backgroud);
    police = o.child(names::police);
    slide = o.child(names::slide);
    coin = o.child(names::coin);
    rung = o.child(names::rung);
    Getitem = o.child(names::Getitem);
    UIclick = o.child(names::Uiclick);
    PlayAgian = o.child(names::PlayAgian);
    newhighscore = o.child(names::newhighscore);
    // The music starts only when the loading screen ends.
    if (core::SceneObject* music = backgrod.get())
        if (auto* player = music->get<core::AudioSource>()) player->pause();
}

bool Soundmanager::soundOn() {
    const managerdata* data = managerdata::instance();
    return data && data->getsetting() == 1;
}

void Soundmanager::playChild(core::ObjectRef Soundmanager::*child) {
    Soundmanager* manager = instance();
    if (!manager || !soundOn()) return;
    if (core::SceneObject* o = (manager->*child).get())
        if (auto* player = o->get<core::AudioSource>()) player->play();
}

void Soundmanager::PlayPoliceSound() { playChild(&Soundmanager::police); }
void Soundmanager::PlaySwipe() { playChild(&Soundmanager::slide); }
void Soundmanager::Playruang() { playChild(&Soundmanager::rung); }
void Soundmanager::PlayAgain() { playChild(&Soundmanager::PlayAgian); }
