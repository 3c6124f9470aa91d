/*
 * Routes each sound request through the saved switch to an audio source on a child object. Start
 * publishes the manager and fills one reference per player from a table; the static calls then
 * resolve manager, child and source afresh, and a link that is absent makes the call do nothing.
 * Effects share one gated play path, while the music has its own rules for following the switch,
 * pausing and resuming.
 */
#include "flow/Soundmanager.hpp"

#include "core/audio/AudioSource.hpp"
#include "core/scene/SceneObject.hpp"
#include "core/scene/StateDump.hpp"
#include "core/scene/Statics.hpp"
#include "economy/managerdata.hpp"
#include "game/Vocabulary.hpp"

namespace {

// The saved sound switch: only 1 plays anything, only 0 pauses the music.
constexpr int kSoundOn = 1;
constexpr int kSoundOff = 0;

// The players in the order they are listed, with the child names the manager finds them by.
struct PlayerName {
    // A pointer to member lets one table drive both the lookup in Start and the state dump; a new
    // player needs a row here to be found.
    core::ObjectRef Soundmanager::*field;
    std::string_view child;
};
constexpr PlayerName kPlayers[] = {
    {&Soundmanager::backgrod, names::backgroud},
    {&Soundmanager::police, names::police},
    {&Soundmanager::slide, names::slide},
    {&Soundmanager::coin, names::coin},
    {&Soundmanager::rung, names::rung},
    {&Soundmanager::Getitem, names::Getitem},
    {&Soundmanager::UIclick, names::Uiclick},
    {&Soundmanager::PlayAgian, names::PlayAgian},
    {&Soundmanager::newhighscore, names::newhighscore},
};

} // namespace

core::ObjectRef Soundmanager::soundmanager;
// Static, so the pitch reached carries over when another manager starts.
float Soundmanager::pitchsound = Soundmanager::kFirstCoinPitch;

Soundmanager* Soundmanager::instance() { return soundmanager.as<Soundmanager>(); }

void Soundmanager::registerStatics() {
    core::Statics::of("Soundmanager").add("soundmanager", &soundmanager).add("pitchsound", &pitchsound);
}

void Soundmanager::registerStateDump() {
    core::StateDump::addSection("sound", [](core::Scene&) {
        nlohmann::json out = nlohmann::json::object();
        const Soundmanager* manager = instance();
        if (!manager) return out;
        for (const PlayerName& p : kPlayers) {
            const core::SceneObject* o = (manager->*p.field).get();
            const auto* source = o ? o->get<core::AudioSource>() : nullptr;
            // A player whose child or audio source is absent is left out of the section.
            if (!source) continue;
            out[o->name()] = {{"playing", source->isPlaying()}, {"paused", source->isPaused()}};
        }
        return out;
    });
}

void Soundmanager::Start() {
    // Published before the rest, because the pause at the end of this method finds the music
    // through instance().
    soundmanager = &object();
    for (const PlayerName& p : kPlayers)
        this->*p.field = object().child(p.child);
    // The music starts only when the loading screen ends.
    if (core::AudioSource* music = player(&Soundmanager::backgrod)) music->pause();
}

std::optional<bool> Soundmanager::soundSwitch() {
    const managerdata* data = managerdata::instance();
    // Without saved data the switch counts as off, so the game stays silent.
    const int setting = data ? data->getsetting() : kSoundOff;
    if (setting == kSoundOn) return true;
    if (setting == kSoundOff) return false;
    return std::nullopt;
}

std::optional<bool> Soundmanager::toggleSwitch() {
    managerdata* data = managerdata::instance();
    const std::optional<bool> on = soundSwitch();
    // With no data there is nowhere to save, and an unknown value is not overwritten; the state is
    // handed back unchanged.
    if (!data || !on) return on;
    data->savesetting(*on ? kSoundOff : kSoundOn);
    return !*on;
}

// An empty optional does not equal true, so an unknown stored value is silent too.
bool Soundmanager::soundOn() { return soundSwitch() == true; }

core::AudioSource* Soundmanager::player(core::ObjectRef Soundmanager::*field) {
    const Soundmanager* manager = instance();
    const core::SceneObject* o = manager ? (manager->*field).get() : nullptr;
    return o ? o->get<core::AudioSource>() : nullptr;
}

void Soundmanager::play(core::ObjectRef Soundmanager::*field) {
    if (!soundOn()) return;
    if (core::AudioSource* source = player(field)) source->play();
}

void Soundmanager::PlayBackgroudSound() {
    core::AudioSource* music = player(&Soundmanager::backgrod);
    if (!music) return;
    // An unknown value matches neither branch and leaves the music as it is.
    const std::optional<bool> on = soundSwitch();
    if (on == true)
        music->play();
    else if (on == false)
        music->pause();
}

void Soundmanager::PlayPoliceSound() { play(&Soundmanager::police); }
void Soundmanager::PlaySwipe() { play(&Soundmanager::slide); }
void Soundmanager::Getitemplay() { play(&Soundmanager::Getitem); }
void Soundmanager::Playruang() { play(&Soundmanager::rung); }
void Soundmanager::PlayAgain() { play(&Soundmanager::PlayAgian); }
void Soundmanager::PlaynewHighscore() { play(&Soundmanager::newhighscore); }
void Soundmanager::OpenSoundClic() { play(&Soundmanager::UIclick); }

void Soundmanager::PlayCoinSound() {
    // With the sound off the pitch does not climb either.
    if (!soundOn()) return;
    pitchsound += kCoinPitchStep;
    // Tested after the step, so the value left behind is below the wrap point.
    if (pitchsound >= kCoinPitchWrap) pitchsound = kFirstCoinPitch;
}

// Skips the switch check that play makes, so these two stop even if the setting changed while they
// were sounding.
void Soundmanager::Pause() {
    for (auto field : {&Soundmanager::backgrod, &Soundmanager::police})
        if (core::AudioSource* source = player(field)) source->pause();
}

void Soundmanager::Continued() {
    core::AudioSource* music = player(&Soundmanager::backgrod);
    // Only the music comes back; the siren stays paused until it is played again.
    if (!music || !soundOn()) return;
    // Paused is tested first because play would restart the track. Music that is neither paused
    // nor playing is started, and music already playing is left alone.
    if (music->isPaused())
        music->unPause();
    else if (!music->isPlaying())
        music->play();
}
