#pragma once
// Puts a 3D character in front of the screens: when it starts, every look of its object and of
// what hangs from it is drawn in the queue after the screens' (3002), so a figure standing on a
// screen (the shop's display figure on its opaque ground) shows over it.

#include "core/scene/Behaviour.hpp"

class Mask3dcharacter : public core::Behaviour {
public:
    static constexpr int kOverTheScreens = 3002;

    void Start() override;
};
