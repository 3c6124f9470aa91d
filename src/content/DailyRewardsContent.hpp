#pragma once
// The daily rewards: the menu's button with its countdown and the reward calendar's popup.

namespace core {
class Scene;
}

namespace content {

// Builds the button on the main menu (after the menu screens) and the calendar's popup.
void buildDailyRewards(core::Scene& scene);

} // namespace content
