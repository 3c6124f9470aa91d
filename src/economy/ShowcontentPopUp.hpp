#pragma once
// Reveals what a popup holds once the popup itself is on the screen.

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class ShowcontentPopUp : public core::Behaviour {
public:
    core::ObjectRef content;

    void OnEnable() override;
};
