#pragma once
// The popups around the remote services that the ads' screens do not build: the older two-step
// consent panel, and the menu object that is kept across the menu's reloads.

namespace core {
class Scene;
}

namespace content {

// After the menu screens (the panel shows the menu's play button when it is done).
void buildConsentScreens(core::Scene& scene);

} // namespace content
