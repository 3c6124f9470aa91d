#pragma once
// References from the remote-settings component to the screens it drives. For now: the two
// counters of the menu's coin-and-key bar.

#include "core/scene/ObjectRef.hpp"

struct InGamemanager {
    core::ObjectRef Coin; // text object: coins held
    core::ObjectRef Key;  // text object: keys held
};
