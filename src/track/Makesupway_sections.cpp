// Track sections: the scenery pick, the initial layout of the first five stretches and the section
// ring that re-lays the eight sections at the end of the track, one per trigger step.

#include "core/scene/Scene.hpp"
#include "track/Makesupway.hpp"

namespace {

// Every step of the initial layout waits this long first; so does each piece of a two-piece
// section in the ring.
constexpr float kLayoutStepWait = 0.01f;
// Stretches 0 and 1 take ten steps of 8, the two-piece stretches two steps of 40.
constexpr int kLongStretchSteps = 10;
constexpr float kLongStretchStep = 8.0f;
constexpr int kPieceStretchSteps = 2;
constexpr float kPieceLength = 40.0f;
// The set builders start 1000 behind the track laid so far, after which the layout waits 0.5 s.
constexpr float kFirstPoolBehind = 1000.0f;
constexpr float kAfterChainStartWait = 0.5f;
// Three seconds after the layout the two start-up sets are placed, 90 apart; on a first game only
// the second, 65 further on (the tutorial piece comes first).
constexpr float kBeforeStartupSetsWait = 3.0f;
constexpr float kStartupSetSpacing = 90.0f;
constexpr float kTutorialSetShift = 65.0f;
// A section is re-laid only once it lies 80 behind the runner.
constexpr float kReuseBehind = 80.0f;
// How far the end of the track moves when each section of the ring is laid.
constexpr float kLongSectionAdvance = 90.0f; // Map1, Map2
constexpr float kSectionAdvance = 80.0f;     // Map6hamcho, Map5, Map4
constexpr int kRingSections = 8;

// Placed before it is switched on, so nothing on it wakes at its old place.
void placeSection(core::SceneObject& section, float z) {
    section.setPosition(core::Vec3(0.0f, 0.0f, z));
    section.setActive(true);
}

} // namespace

bool Makesupway::runnerOn(const core::ObjectRef& section, float length) const {
    const core::SceneObject* s = section.get();
    return s && s->position().z <= checkshow && checkshow < s->position().z + length;
}

void Makesupway::Getthac() {
    const int r = scene().random().range(0, 3);
    const core::ObjectRef* scenery[] = {&tha1, &th2, &th3};
    for (int i = 0; i < 3; ++i)
        if (core::SceneObject* o = scenery[i]->get()) o->setActive(i == r);
}

core::Routine Makesupway::CheckshowGameOject() {
    // Stretches 0 and 1: Map1 and Map2, each laid once where the track ends.
    for (core::ObjectRef* section : {&Map1, &Map2}) {
        for (int step = 1; step <= kLongStretchSteps; ++step) {
            co_await core::WaitSeconds{kLayoutStepWait};
            if (core::SceneObject* s = section->get(); s && makesupway && s->position().z < 0.0f)
                placeSection(*s, location.z);
            location = core::Vec3(0.0f, 0.0f, addlocation + kLongStretchStep * static_cast<float>(step));
        }
        if (section == &Map1) {
            startRoutine(emty(4, location.z - kFirstPoolBehind));
            co_await core::WaitSeconds{kAfterChainStartWait};
        }
        addlocation = location.z;
    }
    // Stretches 2-4: the two-piece sections, copies of makesupwaymap3.
    for (std::vector<core::ObjectRef>* pieces : {&map2, &map21, &map22}) {
        for (int step = 1; step <= kPieceStretchSteps; ++step) {
            co_await core::WaitSeconds{kLayoutStepWait};
            if (makesupway)
                if (core::SceneObject* piece = copy(makesupwaymap3, location)) pieces->push_back(piece);
            location.z = addlocation + kPieceLength * static_cast<float>(step);
        }
        addlocation = location.z;
    }

    co_await core::WaitSeconds{kBeforeStartupSetsWait};
    Enable();
    // The track's own pieces all exist now, and have taken some of what the pickups set aside at
    // start-up: set aside again, on top of them.
    topUpPickupPools();
    placeStartupChoice(isnewgame);
    if (isnewgame) distinctplayer += kTutorialSetShift;
    placeStartupChoice(false);
}

void Makesupway::placeStartupChoice(bool discard) {
    // Start-up draws cover sets 1-13; the first of a first game is drawn but not placed, so the
    // single set is never the one it would have been.
    constexpr int kStartupChoices = 13;
    const int set = drawSet(kStartupChoices);
    if (discard || Dontrandum) return;
    RandumMapInThestartGame(set);
    distinctplayer += kStartupSetSpacing;
}

core::Routine Makesupway::randumallmap() {
    const int step = valueofmap;
    core::ObjectRef* single = nullptr;
    std::vector<core::ObjectRef>* pieces = nullptr;
    float advance = kSectionAdvance;
    switch (step) {
    case 0:
        single = &Map1;
        advance = kLongSectionAdvance;
        break;
    case 1:
        single = &Map2;
        advance = kLongSectionAdvance;
        break;
    case 2: pieces = &map2; break;
    case 3: pieces = &map21; break;
    case 4: pieces = &map22; break;
    case 5: single = &Map6hamcho; break;
    case 6: single = &Map5; break;
    default: single = &Map4; break;
    }
    // Map1 and Map2 are laid whatever; the others only once they lie 80 behind the runner, so a
    // section still in use is skipped and the next one goes where it would have gone.
    const bool unconditional = step <= 1;
    if (pieces) {
        const core::SceneObject* first = pieces->empty() ? nullptr : pieces->front().get();
        if (first && first->position().z < checkshow - kReuseBehind) {
            for (const core::ObjectRef& ref : *pieces) {
                if (core::SceneObject* piece = ref.get()) placeSection(*piece, location.z);
                co_await core::WaitSeconds{kLayoutStepWait};
                location.z += kPieceLength;
            }
        }
    } else if (const core::SceneObject* s = single->get();
               s && (unconditional || s->position().z < checkshow - kReuseBehind)) {
        // Never from under the runner, though: the ring lays 20 more each lap than the runner
        // covers, so once the track's lead has grown the runner can still be on the last units
        // of Map1 or Map2 at its turn. Then the section goes as soon as the runner is off it.
        while (runnerOn(*single, advance))
            co_await core::WaitNextFrame{};
        if (core::SceneObject* section = single->get()) {
            placeSection(*section, location.z);
            location.z += advance;
        }
    }
    // The tunnel is where the scenery changes.
    if (step == kRingSections - 1) Getthac();
    valueofmap = (valueofmap + 1) % kRingSections;
    randumtheemty();
}
