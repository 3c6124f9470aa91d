#pragma once
// A player who now and then looks away from the screen for a few seconds: the runner, steered by
// no one meanwhile, soon meets something, so crashes come, revive offers show and runs end however
// well the autopilot plays the rest of the time. Looking away for no longer than the revive offer
// shows (about three seconds), the player sees every offer.

namespace testsupport {

struct LookingAway {
    long every; // frames from one look away to the next
    long away;  // frames it lasts

    bool at(long frame) const { return frame % every >= every - away; }
};

} // namespace testsupport
