#pragma once
// Lays its object's active children out side by side, centred on the object, `spacing` reference
// units from one child's centre to the next, in child order: a strip of buttons made at run time
// (one per entry of a downloaded list) needs no places of its own.

#include "core/scene/Behaviour.hpp"

namespace core {

class RowLayout : public Behaviour {
public:
    float spacing = 100.0f;

    void LateUpdate() override;
};

} // namespace core
