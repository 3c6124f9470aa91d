#pragma once
// The camera aim: turns the camera toward its look-at target, shakes it on hits, dips it when a
// flight starts, spawns an effect in front of it, and clears the flight flags when the runner
// comes down. Runs after the frame's other updates.

#include <string>

#include "core/routine/Routine.hpp"
#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

namespace core {
class Camera;
class SceneObject;
} // namespace core

class Camerafolow : public core::Behaviour {
public:
    static core::ObjectRef camfolowplayer; // the aim's object
    static float speed;                    // turn rate toward the look-at target
    static bool downcamlef;
    static bool downcamrigh;
    static bool downcam;
    static bool isdowham;
    static int folow;

    static Camerafolow* instance();
    static void registerStatics();

    // Scene bindings.
    core::ObjectRef tagetlockat; // look-at target
    core::ObjectRef folowtofly;  // where the camera sits while the rig follows
    std::string Effects;         // prefab of the effect Intanceectff spawns
    core::ObjectRef child;       // the last spawned effect
    bool alowcall = true;        // a flight dip may start

    void Start() override;
    void LateUpdate() override;

    // Shake: six moves of alternating sign, so the camera ends where it started.
    core::Routine Effect();
    // Flight dip: 1.8 down in 18 frames; a second one within 1 s does nothing.
    core::Routine dowcamwenFly();
    void Intanceectff();

private:
    // A board breaking and a revive each show the effect for half a second, so two can be on at
    // once. Copies made and destroyed as the camera starts leave their storage to a run's first
    // ones, which would otherwise allocate mid-run.
    static constexpr int kMostEffectsAtOnce = 2;

    void clearFlightFlags(const core::SceneObject& runner) const;
    void aimAtTarget(float dt);

    core::ObjectRef runner_; // "Player", found when the aim starts
    core::Camera* camera_ = nullptr;
};
