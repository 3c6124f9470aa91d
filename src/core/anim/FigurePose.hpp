#pragma once
// The poses a front end knows how to draw a figure in (a model whose parts carry limb roles). The
// game's pose rules pick one from each controller's parameters; AnimParams::pose() holds it as
// its number.

#include "core/anim/AnimParams.hpp"

namespace core {

enum class FigurePose : int {
    Idle = kRestingPose,
    Running,
    Jumping,
    Rolling,
    Stumbling,
    Crashed,
    Caught,   // in the hands of a catcher
    Catching, // grabbing someone
    Flying,   // gliding or on a jetpack, arms out
    Boarding, // riding a board, knees bent
};

} // namespace core
