#pragma once
// A visibility hook: on while a camera sees its object, off when none does. Nothing else reads it.

#include "core/scene/Behaviour.hpp"

class Showhide : public core::Behaviour {
public:
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
};
