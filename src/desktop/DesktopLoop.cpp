#include "desktop/DesktopLoop.hpp"

#include <cstdio>

#include <SDL2/SDL.h>

#include "core/base/Log.hpp"
#include "core/scene/Scene.hpp"

namespace desktop {
namespace {

// The game's exit status for an output that could not be written (as the command line's own).
constexpr int kOutputFailed = 2;

double secondsSince(Uint64 start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Sleeps until `deadline` (performance-counter ticks), the last millisecond spun for accuracy.
void waitUntil(Uint64 deadline) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    for (;;) {
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now >= deadline) return;
        const double left = static_cast<double>(deadline - now) / frequency;
        // SDL_Delay may oversleep, so with 10 ms left it is asked for 9 and the clock is read
        // again; at 2 ms or less the loop only spins.
        if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
    }
}

} // namespace

int runDesktop(const SceneBuilder& buildScene, const LoopSettings& settings, const FrameHooks& hooks) {
    const Uint64 started = SDL_GetPerformanceCounter();
    const bool capture = !settings.screenshot.empty();
    FrontendSettings frontendSettings = settings.frontend;
    if (capture) {
        frontendSettings.window.offscreen = true;
        frontendSettings.window.vsync = false;
        frontendSettings.sound = false;
    }
    std::string error;
    core::Scene* built = nullptr;
    const std::unique_ptr<Frontend> frontend =
        Frontend::open(frontendSettings, error, [&built, &buildScene] { built = buildScene(); });
    if (!frontend) {
        std::fprintf(stderr, "railyard: %s\n", error.c_str());
        return 1;
    }
    if (!built) return 0;
    core::Scene& scene = *built;
    frontend->attach(scene);

    const int fps = scene.time().targetFrameRate > 0 ? scene.time().targetFrameRate : 60;
    const Uint64 frameTicks = SDL_GetPerformanceFrequency() / static_cast<Uint64>(fps);
    const float fixedFrame = 1.0f / static_cast<float>(fps);
    Uint64 last = SDL_GetPerformanceCounter();
    Uint64 deadline = last + frameTicks;
    bool first = true;
    for (;;) {
        if (!frontend->handleEvents(scene)) break;
        frontend->feed(scene);
        if (!hooks.beforeFrame()) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        // a screenshot is taken at an exact game moment, so its frames are the headless game's
        const float frame = capture ? fixedFrame
                                    : static_cast<float>(static_cast<double>(now - last) /
                                                         static_cast<double>(SDL_GetPerformanceFrequency()));
        last = now;
        scene.tick(first ? fixedFrame : frame);
        hooks.afterFrame();
        if (hooks.overlayNote && frontend->overlayShown()) frontend->setOverlayNote(hooks.overlayNote());
        if (!frontend->render(scene)) {
            std::fprintf(stderr, "railyard: %s\n", frontend->error().c_str());
            return 1;
        }
        if (capture && scene.time().realTime + fixedFrame * 0.5 >= settings.screenshotAt) {
            // An output that cannot be written in full fails the run, as a dump or a trace does.
            if (!writePng(frontend->readPixels(), settings.screenshot, error)) {
                std::fprintf(stderr, "railyard: %s\n", error.c_str());
                return kOutputFailed;
            }
            break;
        }
        frontend->present();
        if (first)
            core::Log::debug("first frame shown " + std::to_string(secondsSince(started) * 1000.0) +
                             " ms after the window was asked for");
        first = false;
        frontend->endFrame(scene.time().unscaledDeltaTime);
        if (settings.seconds > 0.0 && scene.time().realTime >= settings.seconds) break;
        if (!capture) {
            waitUntil(deadline);
            // a frame that ran late starts the count afresh rather than rushing the next ones
            const Uint64 after = SDL_GetPerformanceCounter();
            deadline = after > deadline + frameTicks ? after + frameTicks : deadline + frameTicks;
        }
    }
    return 0;
}

} // namespace desktop
