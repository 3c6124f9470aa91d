#include "session/HeadlessGame.hpp"

#include <cmath>
#include <cstdint>

#include "core/scene/Scene.hpp"
#include "session/ServiceSetup.hpp"

namespace session {
namespace {

// Without a script or --seconds a headless run plays this long.
constexpr double kDefaultHeadlessSeconds = 60.0;
// The headless screen is a phone's portrait screen, the size the screens are laid out for.
constexpr int kHeadlessWidth = 1080;
constexpr int kHeadlessHeight = 1920;

} // namespace

int runHeadless(const Options& options, const SessionHooks& hooks) {
    GameSession session(options, options.windowWidth ? options.windowWidth : kHeadlessWidth,
                        options.windowHeight ? options.windowHeight : kHeadlessHeight,
                        std::make_unique<core::PosixPlatform>(desktopPlatformSettings(options, false)), hooks);
    if (!session.started()) return session.exitStatus();

    const bool scripted = !options.script.empty();
    const double seconds = options.seconds > 0.0 ? options.seconds : (scripted ? 0.0 : kDefaultHeadlessSeconds);
    const auto frames = static_cast<std::int64_t>(std::llround(seconds * options.fps));
    const float frameTime = 1.0f / static_cast<float>(options.fps);
    for (std::int64_t i = 0; seconds == 0.0 || i < frames; ++i) {
        if (!session.beforeFrame()) break;
        session.scene().tick(frameTime);
        session.afterFrame();
    }
    return session.finish(seconds);
}

} // namespace session
