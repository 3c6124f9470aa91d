// A whole run in the headless game, the way a player plays it: the loading screen, the camera
// intro, play through the pointer, a run along the real track with lane changes until it ends on
// an obstacle (or a catch at the wall after five minutes of game time), the revive offer running
// out and the results counting up. Reports the game seconds simulated per wall second, the
// per-frame time (p50, p99 by nearest rank, worst) and the heap allocations and pool growths of the
// run's frames, one core. A second benchmark visits the shops from the menu as a player would (the
// character shop's carousel and tabs, the item store's entries and pages, the buy-hoverboard popup,
// tests/support/ShopVisit.hpp): after a first visit, later visits allocate nothing (the benchmark
// fails when they do) and their frames' cost is reported.

#include <benchmark/benchmark.h>

#include <chrono>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "Percentile.hpp"
#include "SteadyAllocations.hpp"
#include "content/MainScene.hpp"
#include "core/base/Log.hpp"
#include "core/base/Pool.hpp"
#include "core/engine/EngineSystems.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/Statics.hpp"
#include "core/services/SavedStore.hpp"
#include "core/ui/Widget.hpp"
#include "core/ui/WidgetSystem.hpp"
#include "economy/managerdata.hpp"
#include "flow/UImanager.hpp"
#include "game/SavedKeys.hpp"
#include "run/Playermuving.hpp"
#include "support/HeapCounter.hpp"
#include "support/ShopVisit.hpp"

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
        static const bool registered = (content::registerGame(), true);
        (void)registered;
        core::Statics::resetAll();
        core::SavedStore::closeInstance();
        core::SavedStore& saved = core::SavedStore::openInMemoryInstance();
        (void)saved.setInt(savedkey::hd, 1);
        // Not a new best: the ordinary results follow the offer without a tap.
        (void)saved.setInt(savedkey::coinmuving, kUnbeatenBest);
        (void)saved.setInt(savedkey::key, std::numeric_limits<int>::max());
        core::installEngineSystems(scene_);
        content::buildMainScene(scene_);
    }
    ~WholeRun() { core::SavedStore::closeInstance(); }

    // From the menu to the results: play, lane changes along the real track, and at each crash
    // keys paid for a revive while they last; the run ends when an offer is left to run out.
    void play() {
        untilShown("btnplay");
        frames_ = 0;
        heap_ = 0;
        pool_ = 0;
        micros_.clear();
        const auto start = Clock::now();
        const double startGameTime = scene_.time().time;
        tap(centreOf("btnplay"));
        const core::SceneObject* results = scene_.findIncludingInactive("panellost");
        const core::SceneObject* offer = scene_.findIncludingInactive("panelseleckey");
        for (long i = 0; !results->activeInHierarchy(); ++i) {
            if (i == kMaxWaitFrames)
                throw std::runtime_error(
                    "the run never reached the results: " + std::to_string(scene_.time().time - startGameTime) +
                    " s in, playing " + std::to_string(Playermuving::isplay) + ", offer " +
                    std::to_string(offer->activeInHierarchy()) + ", crashes " +
                    std::to_string(UImanager::instance()->checkthedie));
            // The keys are read (from the saved data) only while the offer asks for them.
            const auto canPay = [] { return UImanager::instance()->needkey <= managerdata::instance()->getkey(); };
            // The cheap checks first: the button is searched for only when it would be pressed.
            if (offer->activeInHierarchy() && scene_.time().time - startGameTime < kRunGameSeconds && canPay() &&
                core::WidgetSystem::findButton(scene_, "savemekeybtn"))
                tap(centreOf("savemekeybtn"));
            else if (Playermuving::isplay && i % kFramesPerSwipe == 0)
                swipe(((i / kFramesPerSwipe) % 2 == 0) ? kSwipeReach : -kSwipeReach);
            frame();
        }
        untilShown("Playagainshowhide");
        wallSeconds_ = std::chrono::duration<double>(Clock::now() - start).count();
        gameSeconds_ = scene_.time().time - startGameTime;
    }

    // From the menu, the shops visited once (the first opening makes what later ones take) and then
    // `visits` times more, the figures counting those.
    void visitShops(int visits) {
        untilShown("btnshop");
        for (int visit = 0; visit <= visits; ++visit) {
            if (visit == 1) {
                frames_ = 0;
                heap_ = 0;
                pool_ = 0;
                micros_.clear();
            }
            testsupport::ShopVisit player(scene_);
            while (player.beforeFrame())
                frame();
        }
    }

    double wallSeconds() const { return wallSeconds_; }
    double gameSeconds() const { return gameSeconds_; }
    long frames() const { return frames_; }
    std::size_t heapAllocations() const { return heap_; }
    std::size_t poolGrowths() const { return pool_; }
    const std::vector<double>& frameMicros() const { return micros_; }

private:
    void frame() {
        ++frames_;
        const std::size_t heap = testsupport::heapAllocations();
        const std::size_t pool = core::Pool::heapAllocations();
        const auto start = Clock::now();
        scene_.tick(kFrame);
        const auto end = Clock::now();
        heap_ += testsupport::heapAllocations() - heap;
        pool_ += core::Pool::heapAllocations() - pool;
        micros_.push_back(std::chrono::duration<double, std::micro>(end - start).count());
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
    void tap(core::Vec2 at) {
        press(at);
        release(at);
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
    long frames_ = 0;
    std::size_t heap_ = 0; // taken from the heap by the run's frames
    std::size_t pool_ = 0; // pool growths in them
    double wallSeconds_ = 0.0;
    double gameSeconds_ = 0.0;
};

void BM_WholeRunMenuToResults(benchmark::State& state) {
    const core::LogCapture quiet;
    std::size_t heap = 0, pool = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WholeRun run; // the scene's build and its loading screen are not part of the run
        state.ResumeTiming();
        run.play();
        state.counters["game_s_per_wall_s"] = run.gameSeconds() / run.wallSeconds();
        state.counters["game_s"] = run.gameSeconds();
        state.counters["run_frames"] = static_cast<double>(run.frames());
        state.counters["frame_p50_us"] = bench::percentile(run.frameMicros(), 0.5);
        state.counters["frame_p99_us"] = bench::percentile(run.frameMicros(), 0.99);
        state.counters["frame_max_us"] = bench::percentile(run.frameMicros(), 1.0);
        heap += run.heapAllocations();
        pool += run.poolGrowths();
    }
    // Per run, not per frame: the first run of a process makes a few things once (the ads
    // component at the first play), which a share of 14,000 frames would hide.
    state.counters["heap_allocs_per_run"] =
        benchmark::Counter(static_cast<double>(heap), benchmark::Counter::kAvgIterations);
    state.counters["pool_heap_allocs_per_run"] =
        benchmark::Counter(static_cast<double>(pool), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeRunMenuToResults)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ShopVisits(benchmark::State& state) {
    constexpr int kVisits = 3;
    const core::LogCapture quiet;
    for (auto _ : state) {
        state.PauseTiming();
        WholeRun run;
        state.ResumeTiming();
        run.visitShops(kVisits);
        const double frames = static_cast<double>(run.frames());
        state.counters["visit_frames"] = frames;
        state.counters["frame_p50_us"] = bench::percentile(run.frameMicros(), 0.5);
        state.counters["frame_p99_us"] = bench::percentile(run.frameMicros(), 0.99);
        state.counters["heap_allocs_per_frame"] = static_cast<double>(run.heapAllocations()) / frames;
        state.counters["pool_heap_allocs_per_frame"] = static_cast<double>(run.poolGrowths()) / frames;
        bench::failOnSteadyAllocations(state, static_cast<double>(run.heapAllocations()),
                                       static_cast<double>(run.poolGrowths()));
    }
}
BENCHMARK(BM_ShopVisits)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
