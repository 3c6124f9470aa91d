#pragma once
// A real "mainlv"-like scene for the track's tests: the saved data, the run's support objects, the
// runner, the pickup prefabs and travelling zones, and the whole track (sections, tutorial piece,
// obstacle templates) bound to the assembler. Frames are 1/60 s.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "content/GameStart.hpp"
#include "content/PickupContent.hpp"
#include "content/RunnerContent.hpp"
#include "content/TrackContent.hpp"
#include "core/scene/Scene.hpp"
#include "core/services/SavedStore.hpp"
#include "economy/managerdata.hpp"
#include "game/SavedKeys.hpp"
#include "run/Playermuving.hpp"
#include "support/TestServices.hpp"
#include "track/Makesupway.hpp"

namespace tracktest {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr float kStandingY = 0.795f;
// The start-up layout is done 3.8 s after the scene starts (at time scale 1); this covers it.
inline constexpr float kLayoutSeconds = 4.5f;

struct TrackOptions {
    std::uint64_t seed = 1;
    bool firstGame = false; // no "hd" in the saved data: the tutorial piece and one start-up set
};

class TrackScene {
public:
    explicit TrackScene(TrackOptions options = {}) {
        testsupport::openTestServices();
        if (!options.firstGame) {
            EXPECT_TRUE(core::SavedStore::instance()->setInt(savedkey::hd, 1));
        }
        scene = std::make_unique<core::Scene>(options.seed);
        content::startGame(*scene, {.build = [](core::Scene& s) {
            content::registerPickupPrefabs(s);
            s.build([&s] {
                s.create("managerdata").add<managerdata>();
                content::buildRunSupport(s);
                content::buildRunner(s);
                content::buildTravellingZones(s);
                content::buildTrack(s);
            });
        }});
        frames(2);
    }
    ~TrackScene() {
        scene.reset();
        core::SavedStore::closeInstance();
    }
    TrackScene(const TrackScene&) = delete;
    TrackScene& operator=(const TrackScene&) = delete;

    Makesupway& track() const { return *Makesupway::instance(); }
    Playermuving& runner() const { return *Playermuving::instance(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            scene->tick(kFrame);
    }
    // Frames until `seconds` of game time have passed.
    void gameSeconds(float seconds) {
        const double until = scene->time().time + seconds;
        while (scene->time().time + 1e-6 < until)
            scene->tick(kFrame);
    }
    // Waits for the start-up layout to be done.
    void layOut() { gameSeconds(kLayoutSeconds); }
    // Puts the runner on the ground at (x, z), without sweeping it there.
    void placeRunner(float z, float x = 0.0f) {
        scene->physics().teleport(runner().object(), core::Vec3(x, kStandingY, z));
        runner().rb->velocity = core::Vec3(0.0f);
    }
    // Handles of the live objects among `refs`.
    static std::vector<core::SceneObject*> live(const std::vector<core::ObjectRef>& refs) {
        std::vector<core::SceneObject*> out;
        for (const core::ObjectRef& r : refs)
            if (core::SceneObject* o = r.get()) out.push_back(o);
        return out;
    }
    // Active obstacles of a set's pool.
    int activePieces(int set) const {
        int n = 0;
        for (core::SceneObject* o : live(track().pool(set)))
            if (o->activeInHierarchy()) ++n;
        return n;
    }
    // The first object of a set's pool: the set's reference.
    core::SceneObject& reference(int set) const { return *track().pool(set).front().get(); }

    std::unique_ptr<core::Scene> scene;
};

} // namespace tracktest
