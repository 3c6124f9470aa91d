#pragma once
// A carousel entry of the shop: while it is the entry at the centre, its model "item" turns about
// its own z axis a step every frame, slower on the characters' tab than on the boards'.

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class rotaychilditem : public core::Behaviour {
public:
    // Degrees per frame, whatever the frame's length.
    static constexpr float kCharacterStep = 1.5f;
    static constexpr float kBoardStep = 4.0f;

    core::ObjectRef child; // the model, the child "item"
    bool istrue = false;   // spinning; the shop sets it for the entry at the centre

    void Start() override;
    void Update() override;
};
