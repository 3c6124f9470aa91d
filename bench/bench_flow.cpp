// A whole run in the headless game, the way a player plays it: the loading screen, the camera
// intro, play through the pointer, a run of five minutes of game time with lane changes, a catch
// at the wall, the revive offer running out and the results counting up. Reports the game seconds
// simulated per wall second and the per-frame time (p50, p99, worst), one core.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/MainScene.hpp"
#include "core/base/Log.hpp"
#include "core/engine/EngineSystems.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/Statics.hpp"
#include "core/services/SavedStore.hpp"
#include "core/ui/Widget.hpp"
#include "core/ui/WidgetSystem.hpp"
#include "game/SavedKeys.hpp"
#include "run/Playermuving.hpp"
#include "track/emty.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kRunGameSeconds = 300.0;
constexpr int kFramesPerSwipe = 90;
constexpr int kSwipeFrames = 4;
constexpr core::Vec2 kSwipeFrom{540.0f, 800.0f};
constexpr float kSwipeReach = 270.0f;
constexpr int kUnbeatenBest = 100000000;
// A screen that has not come after this many frames never will: the run is broken.
constexpr long kMaxWaitFrames = 100000;

class WholeRun {
public:
    WholeRun() {
        static const bool registered = (app::registerGame(), true);
        (void)registered;
        core::Statics::resetAll();
        core::SavedStore::closeInstance();
        core::SavedStore& saved = core::SavedStore::openInMemoryInstance();
        saved.setInt(savedkey::hd, 1);
        // Not a new best: the ordinary results follow the offer without a tap.
        saved.setInt(savedkey::coinmuving, kUnbeatenBest);
        core::installEngineSystems(scene_);
        app::buildMainScene(scene_);
    }
    ~WholeRun() { core::SavedStore::closeInstance(); }

    void play() {
        untilShown("btnplay");
        press(centreOf("btnplay"));
        release(centreOf("btnplay"));
        while (!Playermuving::isplay)
            frame();
        // Lane changes right and left across the middle, never into the walls.
        const double runStart = scene_.time().time;
        for (long i = 0; scene_.time().time - runStart < kRunGameSeconds; ++i) {
            if (i % kFramesPerSwipe == 0) swipe(((i / kFramesPerSwipe) % 2 == 0) ? kSwipeReach : -kSwipeReach);
            frame();
        }
        // Caught: with the officer close, two swipes left run into the wall beside the left lane.
        emty::die = 1;
        swipe(-kSwipeReach);
        for (int i = 0; i < 40; ++i)
            frame();
        swipe(-kSwipeReach);
        untilShown("Playagainshowhide");
    }

    const std::vector<double>& frameMicros() const { return micros_; }
    double gameSeconds() const { return scene_.time().time; }

private:
    void frame() {
        const auto start = Clock::now();
        scene_.tick(kFrame);
        micros_.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    void untilShown(std::string_view name) {
        const core::SceneObject* o = scene_.findIncludingInactive(name);
        for (long i = 0; !o->activeInHierarchy(); ++i) {
            if (i == kMaxWaitFrames) throw std::runtime_error(std::string(name) + " never came");
            frame();
        }
    }
    core::Vec2 centreOf(std::string_view name) {
        const core::Button* button = core::WidgetSystem::findButton(scene_, name);
        return button ? core::WidgetSystem::screenRect(scene_, *button).centre() : core::Vec2(0.0f);
    }
    void press(core::Vec2 at) {
        scene_.input().setPointer(at, true);
        frame();
    }
    void release(core::Vec2 at) {
        scene_.input().setPointer(at, false);
        frame();
    }
    void swipe(float dx) {
        press(kSwipeFrom);
        for (int i = 1; i <= kSwipeFrames; ++i) {
            scene_.input().setPointer(kSwipeFrom + core::Vec2(dx * static_cast<float>(i) / kSwipeFrames, 0.0f), true);
            frame();
        }
        release(kSwipeFrom + core::Vec2(dx, 0.0f));
    }

    core::Scene scene_{7};
    std::vector<double> micros_;
};

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

void BM_WholeRunMenuToResults(benchmark::State& state) {
    const core::LogCapture quiet;
    for (auto _ : state) {
        const auto start = Clock::now();
        WholeRun run;
        run.play();
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["game_s_per_wall_s"] = run.gameSeconds() / wall;
        state.counters["game_s"] = run.gameSeconds();
        state.counters["frames"] = static_cast<double>(run.frameMicros().size());
        state.counters["frame_p50_us"] = percentile(run.frameMicros(), 0.5);
        state.counters["frame_p99_us"] = percentile(run.frameMicros(), 0.99);
        state.counters["frame_max_us"] = percentile(run.frameMicros(), 1.0);
    }
}
BENCHMARK(BM_WholeRunMenuToResults)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
