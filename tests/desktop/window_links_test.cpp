// Links in the window open for real: the results' rate-us button, pressed through the window's
// pointer, hands the store page of the game's configured package to the system's opener.

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DesktopFixture.hpp"
#include "content/GameStart.hpp"
#include "core/platform/PosixPlatform.hpp"
#include "core/services/SavedStore.hpp"
#include "core/ui/Widget.hpp"
#include "core/ui/WidgetSystem.hpp"
#include "flow/UImanager.hpp"
#include "session/ServiceSetup.hpp"
#include "support/TempDir.hpp"

namespace desktoptest {
namespace {

TEST(WindowLinks, TheRateUsButtonOpensTheStorePageOfTheConfiguredPackage) {
    // An opener that writes down what it was asked to open.
    testsupport::TempDir temp;
    const std::string asked = (temp.path() / "asked").string();
    const std::string opener = (temp.path() / "opener").string();
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << asked << ".tmp'\nmv '" << asked << ".tmp' '"
                          << asked << "'\n";
    ::chmod(opener.c_str(), 0700);
    session::Options options;
    options.offline = true;
    core::PosixPlatformSettings settings = session::desktopPlatformSettings(options, true);
    settings.urlOpener = opener;
    const core::Platform& platform = core::Platform::install(std::make_unique<core::PosixPlatform>(settings));

    core::SavedStore::closeInstance();
    core::SavedStore::openInMemoryInstance();
    core::Scene scene(1);
    content::startGame(scene);
    const desktop::FrontendSettings window = desktop::FrontendSettings::unseen();
    std::string error;
    const auto frontend = desktop::Frontend::open(window, error);
    ASSERT_TRUE(frontend) << error;
    frontend->attach(scene);
    scene.tick(kFrame);
    UImanager::instance()->showprateus();
    scene.tick(kFrame);

    const core::Button* rate = core::WidgetSystem::findButton(scene, "btnrateus");
    ASSERT_NE(rate, nullptr);
    const core::Vec2 at = core::WidgetSystem::screenRect(scene, *rate).centre();
    // window points of the 540 x 960 window, whose screen is the game's, from screen pixels
    SDL_Event e{};
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    e.button.y = scene.input().screenHeight() - static_cast<int>(at.y);
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        e.type = type;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    frontend->handleEvents(scene);
    frontend->feed(scene);
    scene.tick(kFrame);

    const std::string page = "market://details?id=" + std::string(session::kPackageIdentifier);
    EXPECT_EQ(platform.openedUrls(), std::vector<std::string>{page});
    std::string text;
    for (int i = 0; i < 500 && text.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(asked);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_EQ(text, page + "\n") << "the opener was handed the store page";
    core::SavedStore::closeInstance();
}

} // namespace
} // namespace desktoptest
