#pragma once
// References from the remote-settings component to the screens it drives, and the mark of a
// pending rewarded video. For now: the menu's coin-and-key bar and its counters, the character
// selection (which keeps the bar shown), and the revive video's mark.

#include "core/scene/ObjectRef.hpp"

struct InGamemanager {
    core::ObjectRef CoinKeyBar;       // the coin-and-key bar
    core::ObjectRef Coin;             // text object: coins held
    core::ObjectRef Key;              // text object: keys held
    core::ObjectRef selectcharacters; // the character selection popup
    bool issavemeads = false;         // a rewarded video for a revive is pending
};
