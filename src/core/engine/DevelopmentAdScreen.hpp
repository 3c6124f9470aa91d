#pragma once
// How the development ad networks show their ads: a full-screen placeholder that says it is a test
// ad, which network and kind it stands for and how many seconds are left, with a close button, and
// a banner strip. They are widgets of the scene, so the window draws them and a headless run has
// them in the scene and the state dump (a script closes the ad early with `click`). Each frame
// this behaviour shows what the process-wide ads component has on screen.

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

namespace core {

class DevelopmentAdScreen : public Behaviour {
public:
    ObjectRef screen;    // the full-screen placeholder (takes every press below it)
    ObjectRef about;     // text: the network and the kind of ad
    ObjectRef countdown; // text: whole seconds left
    ObjectRef banner;    // the banner strip
    ObjectRef bannerText;

    void LateUpdate() override;
};

} // namespace core
