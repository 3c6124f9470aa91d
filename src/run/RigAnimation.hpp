#pragma once
// The menu camera's scripted animation, scene content of the camera rig. When the loading screen
// switches the rig's controller on, the intro glides the camera from high above down to the menu
// view and then opens the menu. When a run is started the controller's "play" is set; once the
// run is under way the animation hands over to the rig's start routine, and once the camera has
// left the intro's scenery behind it asks the rig to hide that scenery.

#include "core/base/Math.hpp"
#include "core/scene/Behaviour.hpp"

class RigAnimation : public core::Behaviour {
public:
    // Seconds of the intro glide.
    static constexpr float kIntroTime = 2.0f;

    core::Vec3 introFrom{0.0f};
    core::Vec3 menuView{0.0f};
    float introBehindZ = 0.0f; // past this z the camera sees nothing of the intro's scenery

    void Update() override;

private:
    enum class Stage { Waiting, Intro, Menu, MovingIn, LeavingIntro, Done };
    Stage stage_ = Stage::Waiting;
    float clock_ = 0.0f;
};
