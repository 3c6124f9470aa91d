#pragma once
// Marks its object to live on when the scene is loaded anew (going home): what must last for the
// whole session, such as an ads manager, carries it.

#include "core/scene/Behaviour.hpp"

class DonDestroi : public core::Behaviour {
public:
    void Awake() override;
};
