#pragma once
// A real scene for the camera rig and chaser tests: the run's support objects, the runner on a
// plain test track, the camera rig and (unless told otherwise) the chaser, with every static of
// the game at its start value, for a player past the first run. Frames are 1/60 s unless a test
// says otherwise.

#include <cmath>
#include <string_view>

#include "content/GameStart.hpp"
#include "content/RigContent.hpp"
#include "content/RunnerContent.hpp"
#include "core/scene/Scene.hpp"
#include "core/services/SavedStore.hpp"
#include "game/SavedKeys.hpp"
#include "support/TestServices.hpp"

namespace testsupport {

class RigScene {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr float kTrackLength = 600.0f;

    explicit RigScene(bool withChaser = true) {
        testsupport::openTestServices();
        // A player past the first run: no tutorial slows the start.
        (void)core::SavedStore::instance()->setInt(savedkey::hd, 1);
        content::startGame(scene, {.build = [withChaser](core::Scene& s) {
                               s.build([&] {
                                   content::buildRunSupport(s);
                                   content::buildRunner(s);
                                   content::buildTestTrack(s, kTrackLength);
                                   content::buildCameraRig(s);
                                   if (withChaser) content::buildChaser(s);
                               });
                           }});
        tick(); // every behaviour has started
    }

    void tick(float dt = kFrame) { scene.tick(dt); }
    // Frames of 1/60 s covering this much real time.
    void run(float seconds) {
        const int frames = static_cast<int>(std::ceil(seconds / kFrame));
        for (int i = 0; i < frames; ++i)
            tick();
    }
    core::SceneObject& object(std::string_view name) const { return *scene.findIncludingInactive(name); }

    core::Scene scene;
};

} // namespace testsupport
