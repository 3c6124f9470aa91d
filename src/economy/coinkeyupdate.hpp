#pragma once
// A counter of the coins and keys held, brought up to date each time it is shown.

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class coinkeyupdate : public core::Behaviour {
public:
    core::ObjectRef Coin; // text
    core::ObjectRef Key;  // text

    void OnEnable() override;
};
