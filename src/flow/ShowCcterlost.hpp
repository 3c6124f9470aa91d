#pragma once
// On the results: each time its object is shown again after its first start, the character display
// of the results is shown with it.

#include "core/scene/Behaviour.hpp"

class ShowCcterlost : public core::Behaviour {
public:
    bool intshow = false; // true once started

    void Start() override;
    void OnEnable() override;
};
