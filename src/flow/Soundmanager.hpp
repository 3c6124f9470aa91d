#pragma once
// The game's sound effects and music: one audio player per child object, found by name when the
// manager starts. Each call plays only while the saved sound switch ("setting") is 1; the pause
// stops the music and the siren whatever the switch says. The manager also keeps the rising pitch
// of the coin pickups. The operations act on the live manager and do nothing when there is none.

#include <optional>

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

namespace core {
class AudioSource;
} // namespace core

class Soundmanager : public core::Behaviour {
public:
    // The coin pitch climbs by a hundredth a coin from 0.75 and starts over once it reaches 1.3.
    static constexpr float kFirstCoinPitch = 0.75f;
    static constexpr float kCoinPitchStep = 0.01f;
    static constexpr float kCoinPitchWrap = 1.3f;

    static core::ObjectRef soundmanager;
    static float pitchsound; // pitch of the next coin sound

    static Soundmanager* instance();
    static void registerStatics();

    // The saved switch ("setting"): on (1) or off (0); any other stored value is neither, and the
    // settings screens neither show nor change it.
    static std::optional<bool> soundSwitch();
    // Turns a switch that is on or off the other way (saved at once) and gives its new state.
    static std::optional<bool> toggleSwitch();
    // The "sound" section of the state dump: each player by its object's name, playing or paused.
    static void registerStateDump();

    // The players: background loop, siren, swipe, coin, rumble, pickup, click, continue, fanfare.
    core::ObjectRef backgrod, police, slide, coin, rung, Getitem, UIclick, PlayAgian, newhighscore;

    void Start() override;

    // The music follows the switch: on plays it from the start, off pauses it.
    static void PlayBackgroudSound();
    static void PlayPoliceSound();
    static void PlaySwipe();
    static void Getitemplay();
    static void Playruang();
    static void PlayAgain();
    static void PlaynewHighscore();
    static void OpenSoundClic();
    // Plays nothing itself (the coin's pickup effect sounds at `pitchsound`): raises the pitch.
    static void PlayCoinSound();
    // The pause: music and siren stop, whatever the switch.
    static void Pause();
    // The resume: the music goes on where the pause left it.
    static void Continued();

private:
    static bool soundOn();
    static core::AudioSource* player(core::ObjectRef Soundmanager::*field);
    static void play(core::ObjectRef Soundmanager::*field);
};
