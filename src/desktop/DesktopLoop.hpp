#pragma once
// The window's main loop: events, input, the frame, rendering, presenting, sound, paced to the
// game's target frame rate (and the display's refresh where vsync is on). With a screenshot asked
// for, it renders offscreen with the fixed frame time of the headless game, writes the PNG at
// that moment and ends.

#include <filesystem>
#include <functional>
#include <string>

#include "desktop/Frontend.hpp"

namespace core {
class Scene;
}

namespace desktop {

struct LoopSettings {
    FrontendSettings frontend;
    double seconds = 0.0; // 0: until the window closes
    std::filesystem::path screenshot;
    double screenshotAt = 0.0;
};

// What the game does around each frame: false from `beforeFrame` ends the loop.
struct FrameHooks {
    std::function<bool()> beforeFrame;
    std::function<void()> afterFrame;
    // A last line for the overlay while it is shown (the autopilot's aim); may be empty.
    std::function<std::string()> overlayNote;
};

// Makes the scene shown (the game's session: it touches neither SDL nor OpenGL) while the window
// opens; null when the session could not start, which it has said itself.
using SceneBuilder = std::function<core::Scene*()>;

// Returns 0 (also when there was no scene to show), or 1 when the window cannot open or the
// screenshot cannot be written (the reason on stderr).
int runDesktop(const SceneBuilder& buildScene, const LoopSettings& settings, const FrameHooks& hooks);

} // namespace desktop
