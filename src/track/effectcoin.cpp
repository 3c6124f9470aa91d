/*
 * Does all its work at start: it books its own removal, then plays the sound if the name and the
 * setting allow it.
 */
#include "track/effectcoin.hpp"

#include "core/audio/AudioSource.hpp"
#include "core/scene/Scene.hpp"
#include "economy/managerdata.hpp"
#include "flow/Soundmanager.hpp"
#include "game/Vocabulary.hpp"

void effectcoin::Start() {
    // Booked before the early returns, so a silent flash expires too.
    scene().destroy(object(), kLife);
    if (object().name() == names::bum2) return;
    const managerdata* data = managerdata::instance();
    if (!data || data->getsetting() != 1) return;
    if (auto* audio = object().get<core::AudioSource>()) {
        audio->setPitch(Soundmanager::pitchsound);
        audio->play();
    }
}
