#pragma once
// The countdown display shown after a pause. Its animation (a timeline of the scene, running in
// real time because the game stands at time scale 0) calls showdelaytext once a second; the third
// call gives the game back the time scale it had before the pause and hides the display. The
// runner stands still while it counts and sets off at the resume speed when it ends.

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class Delaystart : public core::Behaviour {
public:
    static constexpr int kCountFrom = 3;

    // The count still to show; kCountFrom whenever no countdown is running.
    static int delaysecons;

    static void registerStatics();

    core::ObjectRef delaysecon; // the countdown digit

    void OnEnable() override;
    void Start() override;

    // Shows the count and lowers it; at zero ends the pause.
    void showdelaytext();
    // Shows the count.
    void Getvalue();

private:
    void endCountdown();
};
