#pragma once
// The game flow controller: the run counters shared with the runner, the start of a run from the
// menu, the hand-over at a crash and the board's timer bar. The screens, the revive offer and the
// results arrive with the run-flow work; this holds what the runner and the camera rig call.

#include <string_view>

#include "core/routine/Routine.hpp"
#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

namespace core {
class AnimParams;
} // namespace core

class UImanager : public core::Behaviour {
public:
    static int coinmuving;  // the score of the current run
    static int coin;        // coins collected in the current run
    static int coinbanked;  // of those, already paid into the wallet at a crash
    static int coinforuplv; // score threshold of the next speed-up step
    static bool getvan;     // a double tap may mount a board
    static core::ObjectRef uimanager;

    static UImanager* instance();
    static void registerStatics();

    // Crashes in the current run; a crash is handed over once until the revive offer settles.
    int checkthedie = 0;
    bool alowcall = true;
    bool showthenewsocore = false; // the run just ended beat the stored high score
    bool alowdelay = true;         // false while a board bar is being restarted

    // Scene bindings: the board's timer bar and its panel.
    core::ObjectRef timeriteam;
    core::ObjectRef panelslidervan;

    void Start() override;

    // Starts a run from the menu.
    void play();
    core::Routine Playdelay();
    // End-of-life bookkeeping at a crash, then the revive offer.
    void Lost();
    // Zeroes the run counters.
    static void resetRunCounters();

    // The board's timer bar: 300 ticks of 0.1 s; picking up a board while riding restarts it.
    core::Routine delayslideritem(int value, std::string_view nameitem);

    // --- Camera rig: the menu camera's intro ends by opening the menu. ---
    core::ObjectRef panelmain;               // the main menu panel
    core::AnimParams* uianimstart = nullptr; // the menu panel's entry animation
    // Shows the menu panel; its entry animation plays when value is true.
    void uianimstarmain(bool value);
};
