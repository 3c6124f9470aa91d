// Obstacle sets: the obstacle kinds, the fifteen set layouts and the chain that builds their pools
// once at start-up, the chooser that picks the next set during a run, and the moves that bring a
// chosen pool forward onto the track.

#include <cmath>
#include <span>

#include "core/scene/Scene.hpp"
#include "core/ui/UiRefs.hpp"
#include "game/Vocabulary.hpp"
#include "run/Manageritem.hpp"
#include "track/Makesupway.hpp"

namespace {

using core::Vec3;

// Lanes of the layouts: 0 left, 1 middle, 2 right.
constexpr float kLaneX[3] = {-2.5f, 0.0f, 2.5f};
// Power poles stand between two lanes: left of the middle lane for lane 0, right of it otherwise.
constexpr float kPoleX[3] = {-1.25f, 1.25f, 1.25f};
// Bridges span the whole track; the middle-lane one stands low, the others high.
constexpr float kBridgeLowY = 2.4f;
constexpr float kBridgeHighY = 6.0f;
// The two car templates alternate in blocks of ten placements.
constexpr int kCarBlock = 10;
// A set's pool lies 500 behind the track laid so far when its builder starts.
constexpr float kPoolBehind = 500.0f;
// The chooser places nothing while the runner is between 120 before and 10 past the tunnel, nor
// while a jetpack trail still ends more than 120 ahead; it re-arms 0.5 s after each choice.
constexpr float kTunnelBefore = 120.0f;
constexpr float kTunnelAfter = 10.0f;
constexpr float kTrailAhead = 120.0f;
constexpr float kChooserRearm = 0.5f;
constexpr int kRunChoices = Makesupway::kSets;

enum class Spot { Lane, Pole, Bridge };

struct Kind {
    std::string_view name;
    const core::Prefab* Makesupway::*prefab; // null for the alternating car
    Spot spot;
    float y; // NaN: the y of the previous placement
};
constexpr float kKeepY = NAN;
constexpr Kind kKinds[] = {
    {prefabs::makeembars_smore, &Makesupway::makeembars_smore, Spot::Lane, 0.5f},
    {prefabs::makeembars_big, &Makesupway::makeembars_big, Spot::Lane, 1.4f},
    {prefabs::makeembars_biger, &Makesupway::makeembars_biger, Spot::Lane, 2.0f},
    {prefabs::makeemtyship, &Makesupway::makeemtyship, Spot::Lane, 0.6f},
    {prefabs::makeemtyshipdie, nullptr, Spot::Lane, 1.6f},
    {prefabs::makeemtyshipdiemuving, &Makesupway::makeemtyshipdiemuving, Spot::Lane, kKeepY},
    {prefabs::powerpoles, &Makesupway::powerpoles, Spot::Pole, 2.0f},
    {prefabs::makeembridge, &Makesupway::makeembridge, Spot::Bridge, 0.0f},
    {prefabs::makeembridgeleft, &Makesupway::makeembridgeleft, Spot::Bridge, 0.0f},
    {prefabs::makeembridgerigh, &Makesupway::makeembridgerigh, Spot::Bridge, 0.0f},
};

const Kind* findKind(std::string_view name) {
    for (const Kind& k : kKinds)
        if (k.name == name) return &k;
    return nullptr;
}

// One obstacle of a layout: its row (1-9, 8 apart), kind and lane, in creation order.
struct Obstacle {
    int row;
    std::string_view kind;
    int lane;
};

namespace k {
constexpr std::string_view S = prefabs::makeembars_smore;
constexpr std::string_view B = prefabs::makeembars_big;
constexpr std::string_view T = prefabs::makeembars_biger;
constexpr std::string_view R = prefabs::makeemtyship;
constexpr std::string_view C = prefabs::makeemtyshipdie;
constexpr std::string_view M = prefabs::makeemtyshipdiemuving;
constexpr std::string_view P = prefabs::powerpoles;
constexpr std::string_view Br = prefabs::makeembridge;
constexpr std::string_view BrL = prefabs::makeembridgeleft;
constexpr std::string_view BrR = prefabs::makeembridgerigh;
} // namespace k
using namespace k;

constexpr Obstacle kSet1[] = {{1, C, 0}, {2, C, 0}, {2, C, 1}, {2, B, 2}, {3, C, 0}, {4, B, 0}, {4, S, 2}, {4, B, 1},
                              {6, B, 0}, {6, C, 1}, {6, R, 2}, {7, C, 1}, {7, C, 2}, {8, C, 1}, {8, C, 2}};
constexpr Obstacle kSet2[] = {{1, C, 0}, {2, C, 0}, {3, C, 0}, {3, B, 1}, {5, C, 2}, {5, B, 1},
                              {6, C, 2}, {7, M, 1}, {7, C, 2}, {8, C, 2}, {9, M, 1}, {9, C, 2}};
constexpr Obstacle kSet3[] = {{1, B, 0}, {1, B, 2}, {1, C, 1}, {2, C, 1}, {3, C, 1}, {3, T, 2}, {3, R, 0}, {4, C, 1},
                              {4, C, 0}, {5, C, 0}, {6, C, 0}, {6, R, 1}, {7, C, 2}, {7, C, 1}, {8, C, 2}, {8, C, 1}};
constexpr Obstacle kSet4[] = {{1, C, 0}, {1, R, 1}, {2, C, 2}, {2, C, 1}, {2, C, 0}, {3, C, 0},
                              {3, C, 1}, {3, C, 2}, {5, C, 1}, {5, C, 2}, {6, R, 1}, {7, C, 0},
                              {7, C, 1}, {7, C, 2}, {8, C, 0}, {8, C, 1}, {8, C, 2}};
constexpr Obstacle kSet5[] = {{1, B, 0}, {2, T, 2}, {4, B, 0}, {4, B, 1}, {4, B, 2}, {5, C, 1},
                              {5, T, 0}, {5, S, 2}, {8, C, 1}, {8, T, 0}, {8, S, 2}};
constexpr Obstacle kSet6[] = {{1, C, 1}, {1, R, 0}, {1, R, 2}, {2, C, 1}, {2, C, 0}, {2, C, 2}, {3, C, 1},
                              {3, R, 0}, {3, R, 2}, {4, C, 1}, {4, C, 0}, {4, C, 2}, {6, C, 1}, {6, R, 0},
                              {6, R, 2}, {7, C, 1}, {7, C, 0}, {7, C, 2}, {8, C, 1}, {8, C, 0}, {8, C, 2}};
constexpr Obstacle kSet7[] = {{1, S, 1}, {2, Br, 1}, {4, P, 0}, {4, P, 2}, {8, M, 0}, {9, M, 1}};
constexpr Obstacle kSet8[] = {{1, S, 1}, {2, P, 0}, {2, P, 2}, {7, BrR, 1}};
constexpr Obstacle kSet9[] = {{1, S, 1}, {1, P, 2}, {2, C, 0}, {2, C, 2}, {3, T, 1}, {5, C, 2}, {7, BrL, 1}};
constexpr Obstacle kSet10[] = {{1, S, 1}, {1, C, 1}, {1, C, 2}, {1, S, 0}, {3, C, 0}, {3, C, 2},
                               {3, T, 1}, {5, P, 0}, {5, P, 2}, {7, S, 1}, {8, Br, 1}};
constexpr Obstacle kSet11[] = {{1, S, 1}, {1, S, 2}, {1, S, 0}, {2, B, 1}, {2, B, 0}, {3, T, 2}, {3, T, 0}, {4, T, 2},
                               {4, T, 0}, {5, B, 1}, {5, T, 0}, {6, C, 1}, {6, C, 0}, {7, S, 2}, {8, C, 2}, {8, T, 1}};
constexpr Obstacle kSet12[] = {{1, C, 2}, {1, C, 0}, {1, S, 1}, {3, C, 1}, {3, P, 0}, {4, P, 2}, {5, C, 2},
                               {5, S, 1}, {5, T, 0}, {6, C, 2}, {6, T, 0}, {7, C, 2}, {7, C, 0}, {8, P, 1}};
constexpr Obstacle kSet13[] = {{1, C, 0}, {1, S, 1}, {1, T, 2}, {2, C, 2}, {3, C, 1}, {3, R, 0}, {4, C, 0}, {4, C, 2},
                               {5, C, 1}, {6, C, 1}, {7, C, 1}, {7, C, 0}, {7, C, 2}, {8, C, 0}, {8, C, 2}};
constexpr Obstacle kSet14[] = {{1, R, 0}, {1, R, 2}, {2, C, 0}, {2, C, 2}, {4, C, 0}, {4, C, 2}, {5, M, 1},
                               {6, M, 1}, {6, B, 0}, {6, T, 2}, {7, P, 0}, {7, T, 1}, {7, P, 2}, {8, C, 2}};
constexpr Obstacle kSet15[] = {{1, C, 2}, {2, C, 1}, {2, T, 0}, {3, C, 2}, {4, C, 0},
                               {5, C, 1}, {6, C, 0}, {7, C, 2}, {8, C, 1}};

constexpr std::span<const Obstacle> kLayouts[Makesupway::kSets] = {
    kSet1, kSet2, kSet3, kSet4, kSet5, kSet6, kSet7, kSet8, kSet9, kSet10, kSet11, kSet12, kSet13, kSet14, kSet15,
};
// The build chain: set 4 first, then 2, 3, 1, and 5 to 15 in order.
constexpr int kChain[Makesupway::kSets] = {4, 2, 3, 1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
constexpr int kRows = 9;

int nextInChain(int set) {
    for (int i = 0; i + 1 < Makesupway::kSets; ++i)
        if (kChain[i] == set) return kChain[i + 1];
    return 0;
}

// Draws 0-2 of the chooser map to sets 4, 2, 3 and 1; the others to their own number.
int setOfDraw(int r) {
    constexpr int kFirstFour[] = {4, 2, 3, 1};
    return r < 4 ? kFirstFour[r] : r + 1;
}

} // namespace

void Makesupway::createemty(std::string_view name, int style, int namemap) {
    const Kind* kind = findKind(name);
    if (!kind || style < 0 || style > 2) return;
    const core::Prefab* prefab = nullptr;
    if (kind->prefab) {
        prefab = this->*kind->prefab;
    } else {
        ++cchangeship;
        prefab = cchangeship <= kCarBlock ? makeemtyshipdie1 : makeemtyshipdie2;
        if (cchangeship == 2 * kCarBlock) cchangeship = 0;
    }
    switch (kind->spot) {
    case Spot::Lane: locationemty.x = kLaneX[style]; break;
    case Spot::Pole: locationemty.x = kPoleX[style]; break;
    case Spot::Bridge: locationemty.x = 0.0f; break;
    }
    if (kind->spot == Spot::Bridge)
        locationemty.y = style == 1 ? kBridgeLowY : kBridgeHighY;
    else if (!std::isnan(kind->y))
        locationemty.y = kind->y;
    core::SceneObject* made = copy(prefab, locationemty);
    if (made && namemap >= 1 && namemap <= kPools) pool(namemap).push_back(made);
}

core::Routine Makesupway::emty(int set, float tranformz) {
    // Set 2's builder waits a frame before its first row.
    if (set == 2) co_await core::WaitNextFrame{};
    const std::span<const Obstacle> layout = kLayouts[set - 1];
    for (int row = 1; row <= kRows; ++row) {
        locationemty.z = tranformz + kRowSpacing * static_cast<float>(row);
        co_await core::WaitSeconds{delayy};
        for (const Obstacle& o : layout)
            if (o.row == row) createemty(o.kind, o.lane, set);
    }
    if (const int next = nextInChain(set)) {
        startRoutine(emty(next, location.z - kPoolBehind));
        co_return;
    }
    for (const auto& list : mapemty)
        Addallitem(list);
}

int Makesupway::drawSet(int choices) {
    int r = scene().random().range(0, choices);
    while (r == lasrandum)
        r = scene().random().range(0, choices);
    lasrandum = r;
    return setOfDraw(r);
}

void Makesupway::randumtheemty() {
    if (nearTunnel(checkshow, kTunnelBefore, kTunnelAfter)) return;
    if (Manageritem::baylongcoin)
        if (const core::SceneObject* last = coinend.get(); last && last->position().z - kTrailAhead > runnerZ()) return;
    if (Dontrandum || !call) return;
    call = false;
    startRoutine(whatcallbackmap());
    startRoutine(Randummap(drawSet(kRunChoices)));
}

core::Routine Makesupway::whatcallbackmap() {
    co_await core::WaitSeconds{kChooserRearm};
    call = true;
}

core::Routine Makesupway::Randummap(int set) {
    const int clearing = clearings_;
    const std::vector<core::ObjectRef>& list = pool(set);
    float forward = 0.0f;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // One object per frame, the first one frame after the choice.
        co_await core::WaitNextFrame{};
        if (clearing != clearings_) co_return;
        core::SceneObject* o = list[i].get();
        if (!o) continue;
        o->setActive(true);
        if (i == 0) {
            const Vec3 target{0.0f, 0.0f, checkshowx + kSetAheadOfTrigger};
            forward = DistanceTranslate = glm::distance(o->position(), target);
            forward *= backtobehigh;
        }
        o->translate(Vec3(0.0f, 0.0f, forward));
        if (i == 0) {
            lastSetPlaced = set;
            lastSetZ = o->position().z;
            if (!Manageritem::baylongcoin) startRoutine(Createcoinformap(set, lastSetZ));
        }
    }
}

void Makesupway::RandumMapInThestartGame(int set) {
    const std::vector<core::ObjectRef>& list = pool(set);
    for (std::size_t i = 0; i < list.size(); ++i) {
        core::SceneObject* o = list[i].get();
        if (!o) continue;
        o->setActive(true);
        if (i == 0) distinct = glm::distance(o->position(), object().position()) + distinctplayer;
        o->translate(Vec3(0.0f, 0.0f, distinct));
        if (i == 0) {
            lastSetPlaced = set;
            lastSetZ = o->position().z;
            startRoutine(Createcoinformap(set, lastSetZ));
        }
    }
}

void Makesupway::Addallitem(const std::vector<core::ObjectRef>& map) {
    allemty.insert(allemty.end(), map.begin(), map.end());
}

void Makesupway::Enable() {
    for (const core::ObjectRef& ref : allemty)
        uiref::show(ref, false);
}
