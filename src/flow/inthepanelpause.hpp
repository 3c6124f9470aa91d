#pragma once
// The pause panel. A pause freezes the game (time scale 0) and stops the music; the resume button
// hides the panel and shows the countdown display, whose animation counts 3, 2, 1 in real time and
// gives the game back the time scale it had before the pause (see Delaystart). From the panel the
// player can open the settings panel.
//
// The behaviour sits on an object that is always active, so a pause can be asked for while the
// panel itself is hidden.

#include "core/routine/Routine.hpp"
#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

namespace core {
class AnimParams;
} // namespace core

class inthepanelpause : public core::Behaviour {
public:
    // A pause is taken only at running speed, not during the run-in, a revive or a stop.
    static constexpr float kMinPauseSpeed = 10.0f;

    static core::ObjectRef pauses; // the live pause panel
    static float datatime;         // the time scale in force before the pause
    static bool ispause;           // the settings panel was opened from the pause panel
    // A pause taken with the jetpack on holds the officer's chase for a while after the resume.
    static bool fixFlylong;

    static inthepanelpause* instance();
    static void registerStatics();

    // Scene bindings.
    core::ObjectRef panelpause;            // the pause panel
    core::ObjectRef panelshowitem;         // the run's item panel, hidden while paused
    core::ObjectRef panelseting;           // the settings panel opened from the pause panel
    core::ObjectRef panelmain;             // hidden when that settings panel is closed
    core::ObjectRef showtextwhait;         // the countdown display (carries Delaystart)
    core::ObjectRef delaysecon;            // the countdown digit
    core::AnimParams* amindelay = nullptr; // the display's controller: "delay" while delayforBack counts

    bool isclic = true; // false while delayforBack runs

    void Start() override;
    // The Escape key presses whichever of the pause and resume buttons is on screen.
    void Update() override;

    // Pauses, when the runner is at running speed and no resume countdown is under way.
    void pause();
    // Hides the panel and starts the countdown display.
    void Resume();
    // A resume that holds the runner and the officer still through a 1.5 s count of scaled time,
    // then sets them off again; it needs a time scale above 0.
    core::Routine delayforBack();
    void OnenMenuSetting();
    void closemenuseting();

private:
    static bool countdownShowing();
};
