#pragma once
// The track assembler. For now it holds what the runner calls: clearing the obstacles ahead when
// a board absorbs a hit (or the player continues), which sends every obstacle 300 units back and
// lets the run go on.

#include <vector>

#include "core/routine/Routine.hpp"
#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

class Makesupway : public core::Behaviour {
public:
    static core::ObjectRef makemap;

    static Makesupway* instance();
    static void registerStatics();

    std::vector<core::ObjectRef> allemty; // every obstacle set laid on the track
    float muving = -300.0f;               // forward move applied to every obstacle on clearing
    bool alowback = true;                 // a clearing may start

    void Awake() override;

    // Clears the track ahead; checkvan is true for a board-absorbed hit (the runner has already
    // stopped the run), false for a continue.
    core::Routine MuvingbackAllemtyWenhaveitemVan(bool checkvan);
    core::Routine delay(bool cv);
};
