#include "app/HeadlessGame.hpp"
#include "app/Options.hpp"
#include "core/base/Log.hpp"

int main(int argc, char** argv) {
    const app::ParsedOptions parsed = app::parseOptions(argc, argv);
    if (!parsed.options) return parsed.exitStatus;
    const app::Options& options = *parsed.options;

    core::LogLevel level = core::LogLevel::Info;
    core::Log::parseLevel(options.logLevel, level);
    core::Log::setLevel(level);

    if (!options.headless) core::Log::info("the desktop window is not part of this build yet; playing headless");
    return app::runHeadless(options);
}
