#pragma once
// The camera rig: the camera's position. In the menu its own animation plays the intro; its start
// routine turns the menu into a run (pose, speeds, time scale); during a run it follows the runner
// with damped offsets, after the frame's other updates.

#include "core/base/Math.hpp"
#include "core/routine/Routine.hpp"
#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

namespace core {
class AnimParams;
} // namespace core

class Perencamera : public core::Behaviour {
public:
    static core::ObjectRef managerscen; // the rig's object
    static float heightDamping;         // rate of the vertical approach
    static float heightDamping2;        // rate of the forward approach during the start ramp
    static bool isfolowwenstartnew;     // the rig follows the runner
    static float height;                // vertical offset above the runner; the runner sets it

    static Perencamera* instance();
    static void registerStatics();
    // The "rig" section of the state dump: follow distance, follow mode, whether a start may run.
    static void registerStateDump();

    // Scene bindings.
    core::ObjectRef target;           // the runner
    float distance = 10.0f;           // behind the runner once the start ramp is over
    float height1 = 0.0f;             // lateral offset
    float height2 = -5.0f;            // forward offset during the start ramp
    float heightDamping1 = 2.0f;      // rate of the lateral approach
    bool isfolowsoll = true;          // the forward position is approached (true) or rigid (false)
    bool alow = true;                 // the start routine may run
    bool camfirsttime = true;         // cleared when the menu opens
    core::ObjectRef EffctsFly;        // the jetpack speed effect
    core::AnimParams* amin = nullptr; // the rig's own animation controller

    void Start() override;
    void LateUpdate() override;

    // Turns the menu scene into a run; a no-op while an earlier start is still settling.
    void playallgame();
    core::Routine delaydisball();
    core::Routine checkstart();
    core::Routine folowTaget();

    void GetItemFly();
    void DeleteIItemFly();
    void ShowEffcts(bool on);
    void OpenUIAnimation();
    void HidemapItro();

private:
    core::Routine speedUpHeightFollow();
    void followRunner(const core::Vec3& target, float dt);
};
