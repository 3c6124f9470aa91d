#pragma once
// The switch between the main menu and the character view of the shop, on the menu camera's rig.
// The view stops the rig's own animation and looks at the display figure close in front of the
// camera with an orthographic lens that sees no further than the figure (the yard is hidden
// meanwhile); going back restores the menu, the yard, the perspective lens with the run's far
// clip, the rig's animation and the runner with whatever was chosen. The display figure stands
// close in front of the menu camera, so it is there only while the view is.

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class Showandhide : public core::Behaviour {
public:
    // How far the character view's lens sees, and the menu's.
    static constexpr float kViewFarClip = 1.81f;
    static constexpr float kMenuFarClip = 100.0f;

    core::ObjectRef MEnubuy;  // the shop's screen
    core::ObjectRef thismenu; // the main menu
    core::ObjectRef player;   // the display figure, in front of the camera: there in the view only
    core::ObjectRef map;      // the yard seen from the menu
    core::ObjectRef cam;      // the menu camera

    void backcameratobehigh();
    void gotothemain();

private:
    void setLens(bool orthographic, float farClip);
};
