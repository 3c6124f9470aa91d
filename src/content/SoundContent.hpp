#pragma once
// Scene content of the sound: the "Soundmanager" object and its nine players, one child each,
// named as the manager finds them ("backgroud", "police", "slide", "coin", "rung", "Getitem",
// "Uiclick", "PlayAgian", "newhighscore"), with their volumes and looping.
//
// Each player's clip is named after the manager's field for it ("backgrod", "police", "slide",
// "coin", "rung", "Getitem", "UIclick", "PlayAgian", "newhighscore") and holds that sound,
// synthesised at start-up (SoundSynth); a headless run keeps every sound's timing and mixes
// nothing, the desktop front end plays them.

#include <string_view>

#include "core/audio/AudioClip.hpp"

namespace core {
class Scene;
}

namespace content {

// Starts synthesising the nine clips on a thread of their own (a third of a session's build), so
// that what comes before the first use of a clip goes on meanwhile; that use waits for them.
void startMakingSounds();
// Inside Scene::build, before anything that plays a sound when it starts.
void buildSoundmanager(core::Scene& scene);
// The clip of that name, shared by every player of the sound (the coin's pickup effect plays
// "coin" too); null for a name that is not one of the nine.
core::AudioClipPtr soundClip(std::string_view name);
// The statics and the "sound" dump section of the sound manager (once per process).
void registerSoundStatics();

} // namespace content
