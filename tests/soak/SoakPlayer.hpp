#pragma once
// How the soaks play: the autopilot at the controls, run after run. It plays too well to crash
// often (an hour can pass in one run), and a soak means to pass through crashes, continues, the
// results and new runs many times, so once in a while in a run the soak lets go of the controls
// until the runner crashes. The wallet is kept stocked with keys so that the crash is continued,
// except after every other letting go, when it is kept empty until the run has ended and been
// played again from the results.

#include <algorithm>
#include <cstddef>

#include "bot/Autopilot.hpp"
#include "bot/RunTally.hpp"
#include "core/scene/ObjectRef.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/SceneObject.hpp"
#include "core/services/SavedStore.hpp"
#include "game/SavedKeys.hpp"
#include "game/Vocabulary.hpp"

namespace soak {

class SoakPlayer {
public:
    // For a soak of `soakSeconds`: lets go once every five minutes of game time (a sixth of a shorter
    // soak), when a run is under way then.
    explicit SoakPlayer(double soakSeconds)
        : letGoEvery_(std::min(kLetGoEvery, soakSeconds / 6.0)), nextLetGo_(letGoEvery_) {}

    bot::Autopilot& pilot() { return pilot_; }
    int timesLetGo() const { return timesLetGo_; }

    // Before each frame: tends the wallet, then plays, or leaves the runner alone.
    void beforeFrame(core::Scene& scene) {
        if (!keyButton_) keyButton_ = scene.findIncludingInactive(widgets::savemekeybtn);
        const core::SceneObject* keyButton = keyButton_.get();
        const bool crashShown = keyButton && keyButton->activeInHierarchy();
        if (walletEmpty_ && pilot_.tally().finished().size() > runsWhenEmptied_) walletEmpty_ = false;
        tendWallet();
        const double now = scene.time().time;
        if (letGoAt_ >= 0.0) {
            if (!crashShown && now - letGoAt_ < kLetGoLongest) return;
            letGoAt_ = -1.0;
        } else if (now >= nextLetGo_ && pilot_.aim().doing == "running") {
            letGoAt_ = now;
            nextLetGo_ = now + letGoEvery_;
            if (++timesLetGo_ % 2 == 0) {
                walletEmpty_ = true;
                runsWhenEmptied_ = pilot_.tally().finished().size();
                tendWallet();
            }
            return;
        }
        pilot_.beforeFrame(scene);
    }

private:
    static constexpr double kLetGoEvery = 300.0;
    // Keys are topped up to this whenever they run low.
    static constexpr int kKeysKept = 200;
    static constexpr int kKeysLow = 100;
    // Left alone, the runner meets something within seconds; should it not, the autopilot takes
    // the controls back after this long (well inside the minute a runner may go without getting
    // further).
    static constexpr double kLetGoLongest = 30.0;

    void tendWallet() {
        core::SavedStore* store = core::SavedStore::instance();
        if (!store) return;
        const int keys = store->getInt(savedkey::key, 0);
        if (walletEmpty_ && keys != 0) (void)store->setInt(savedkey::key, 0);
        if (!walletEmpty_ && keys < kKeysLow) (void)store->setInt(savedkey::key, kKeysKept);
    }

    bot::Autopilot pilot_;
    double letGoEvery_;
    double nextLetGo_;
    double letGoAt_ = -1.0; // when the soak let go of the controls; below 0 while the autopilot has them
    int timesLetGo_ = 0;
    bool walletEmpty_ = false;
    std::size_t runsWhenEmptied_ = 0;
    core::ObjectRef keyButton_;
};

} // namespace soak
