#pragma once
// The menu's parts the ad-codes file switches: its reader, the promoted app's icon with its
// picture, the rate-us button, and the main button group the file can send to its centre.

namespace core {
class Scene;
}

namespace content {

// After the menu and results screens (the rate-us button opens the results' rate-us popup).
void buildAdCodes(core::Scene& scene);

} // namespace content
