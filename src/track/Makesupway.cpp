/*
 * Watches the runner's z and starts a randumallmap routine each time it reaches a trigger distance
 * that moves ahead step by step. Start prepares this by binding the prefabs, starting the
 * visibility routine and resetting the shared statics. New objects come from copy, and the lists
 * that remember them hold references that can outlive their objects, so readers test each one
 * before use. The state dump reads the same fields through the static reference to the current
 * track.
 */
#include "track/Makesupway.hpp"

#include <map>
#include <string>

#include "core/scene/Scene.hpp"
#include "core/scene/StateDump.hpp"
#include "core/scene/Statics.hpp"
#include "core/services/SavedStore.hpp"
#include "core/ui/UiRefs.hpp"
#include "game/SavedKeys.hpp"
#include "game/Vocabulary.hpp"
#include "run/Playermuving.hpp"

namespace {

// The first trigger distance of a run.
constexpr float kFirstTrigger = 100.0f;

// A section with no live object dumps as null, which sets it apart from one that exists but is
// switched off.
nlohmann::json sectionJson(const core::ObjectRef& ref) {
    const core::SceneObject* o = ref.get();
    if (!o) return nullptr;
    return {{"z", o->position().z}, {"active", o->activeInHierarchy()}};
}

// Dead references are skipped, so the array can be shorter than the list and its indexes need not
// match the list's.
nlohmann::json piecesJson(const std::vector<core::ObjectRef>& list) {
    nlohmann::json zs = nlohmann::json::array();
    for (const core::ObjectRef& ref : list)
        if (const core::SceneObject* o = ref.get()) zs.push_back(o->position().z);
    return zs;
}

// The list's size would overstate the number, because keep leaves dead references in place until
// the list is full.
int liveCount(const std::vector<core::ObjectRef>& list) {
    int n = 0;
    for (const core::ObjectRef& ref : list)
        if (ref) ++n;
    return n;
}

} // namespace

core::ObjectRef Makesupway::makemap;
bool Makesupway::isnewgame = false;
float Makesupway::checkshowx = kFirstTrigger;
float Makesupway::backtobehigh = 1.0f;
float Makesupway::usingflyitemtranform = 0.0f;
bool Makesupway::Dontrandum = false;

Makesupway* Makesupway::instance() { return makemap.as<Makesupway>(); }

void Makesupway::registerStatics() {
    core::Statics::of("Makesupway")
        .add("makemap", &makemap)
        .add("isnewgame", &isnewgame)
        .add("checkshowx", &checkshowx)
        .add("backtobehigh", &backtobehigh)
        .add("usingflyitemtranform", &usingflyitemtranform)
        .add("Dontrandum", &Dontrandum);
}

void Makesupway::registerStateDump() {
    // The track is looked up at every dump rather than captured, so the section follows the
    // current one and is null while there is none.
    core::StateDump::addSection("track", [](core::Scene&) -> nlohmann::json {
        const Makesupway* track = instance();
        if (!track) return nullptr;
        // Active obstacle copies by template name (a copy's root carries its template's name).
        std::map<std::string, int> pieces;
        for (const auto& list : track->mapemty)
            for (const core::ObjectRef& ref : list)
                if (const core::SceneObject* o = ref.get(); o && o->activeInHierarchy()) ++pieces[o->name()];
        nlohmann::json sets = nlohmann::json::object();
        // Sets count from 1 in the dump but from 0 in mapemty, so set 1 reads mapemty[0]. The
        // first piece stands for the whole set: if it is gone or the list is empty, z is null and
        // active is false.
        for (int set = 1; set <= kSets; ++set) {
            const auto& list = track->mapemty[static_cast<std::size_t>(set - 1)];
            const core::SceneObject* first = list.empty() ? nullptr : list.front().get();
            sets[std::to_string(set)] = {{"pieces", list.size()},
                                         {"z", first ? nlohmann::json(first->position().z) : nlohmann::json(nullptr)},
                                         {"active", first && first->activeInHierarchy()}};
        }
        return {
            {"lastSet", {{"set", track->lastSetPlaced}, {"z", track->lastSetZ}}},
            {"location", track->location.z},
            {"addlocation", track->addlocation},
            {"valueofmap", track->valueofmap},
            {"checkshow", track->checkshow},
            {"distinctplayer", track->distinctplayer},
            {"lasrandum", track->lasrandum},
            {"call", track->call},
            {"alowback", track->alowback},
            {"callback", track->callback},
            {"ismakecoin", track->ismakecoin},
            {"AlowlcreatecoinforFly", track->AlowlcreatecoinforFly},
            {"cchangeship", track->cchangeship},
            {"sections",
             {{"Map1", sectionJson(track->Map1)},
              {"Map2", sectionJson(track->Map2)},
              {"map2", piecesJson(track->map2)},
              {"map21", piecesJson(track->map21)},
              {"map22", piecesJson(track->map22)},
              {"Map6hamcho", sectionJson(track->Map6hamcho)},
              {"Map5", sectionJson(track->Map5)},
              {"Map4", sectionJson(track->Map4)},
              {"MapHowToPlay", sectionJson(track->MapHowToPlay)}}},
            {"sets", sets},
            {"pieces", pieces},
            {"obstacles", track->allemty.size()},
            {"coins", liveCount(track->ManagerAllcoin)},
            {"items", liveCount(track->ManagerAllitem)},
        };
    });
}

void Makesupway::bindTemplates() {
    const core::Scene& s = scene();
    // Each entry pairs a member pointer with a prefab name, so one loop fills all the fields. A
    // template the scene lacks leaves its field null, and copy then makes nothing from it.
    const std::pair<const core::Prefab * Makesupway::*, std::string_view> fields[] = {
        {&Makesupway::makesupwaymap3, prefabs::makesupwaymap3},
        {&Makesupway::makeembars_smore, prefabs::makeembars_smore},
        {&Makesupway::makeembars_big, prefabs::makeembars_big},
        {&Makesupway::makeembars_biger, prefabs::makeembars_biger},
        {&Makesupway::makeemtyship, prefabs::makeemtyship},
        {&Makesupway::makeemtyshipdie1, prefabs::makeemtyshipdie1},
        {&Makesupway::makeemtyshipdie2, prefabs::makeemtyshipdie2},
        {&Makesupway::makeemtyshipdiemuving, prefabs::makeemtyshipdiemuving},
        {&Makesupway::powerpoles, prefabs::powerpoles},
        {&Makesupway::makeembridge, prefabs::makeembridge},
        {&Makesupway::makeembridgeleft, prefabs::makeembridgeleft},
        {&Makesupway::makeembridgerigh, prefabs::makeembridgerigh},
        {&Makesupway::makeitemcoin, prefabs::makeitemcoin},
        {&Makesupway::makeitemx2coin, prefabs::makeitemx2coin},
        {&Makesupway::makeitemnhay, prefabs::makeitemnhay},
        {&Makesupway::makeitemhutcoin, prefabs::makeitemhutcoin},
        {&Makesupway::makeitembay, prefabs::makeitembay},
        {&Makesupway::makeitembaylong, prefabs::makeitembaylong},
        {&Makesupway::makeitemkey, prefabs::makeitemkey},
        {&Makesupway::makeitembox, prefabs::makeitembox},
        {&Makesupway::makeitemvan, prefabs::makeitemvan},
    };
    for (const auto& [field, name] : fields)
        this->*field = s.prefab(name);
}

void Makesupway::Start() {
    // The templates are the scene's prefabs of the same names, whichever content registered them.
    bindTemplates();
    warmPickupPools();
    warmRoutines();
    Getthac();
    startRoutine(CheckshowGameOject());
    makemap = &object();
    valueofmap = 0;
    // Being static, the distance keeps the value the previous run raised it to. Without this reset
    // a new run would trigger nothing until the runner got that far.
    checkshowx = kFirstTrigger;
    AlowlcreatecoinforFly = true;
    const core::SavedStore* store = core::SavedStore::instance();
    // Having no store counts the same as having no saved key: the run is marked as a new game and
    // MapHowToPlay is shown.
    if (!store || !store->has(savedkey::hd)) {
        isnewgame = true;
        uiref::show(MapHowToPlay, true);
    }
}

void Makesupway::Update() {
    const Playermuving* runner = Playermuving::instance();
    if (!runner) return;
    checkshow = runner->object().position().z;
    // The first trigger fires at z 100 and moves on by kTriggerStep before the routine starts, so
    // one crossing fires once. A runner who passes several triggers in one frame sets off one
    // routine per frame until the distance is ahead again.
    if (checkshow >= checkshowx) {
        checkshowx += kTriggerStep;
        startRoutine(randumallmap());
    }
}

core::SceneObject* Makesupway::copy(const core::Prefab* prefab, const core::Vec3& position) const {
    // A null prefab gives a null result, so callers must check it before use. Copies take this
    // object's rotation, not the prefab's.
    if (!prefab) return nullptr;
    return &scene().instantiate(*prefab, position, object().rotation());
}

core::SceneObject* Makesupway::makeCoin(const core::Vec3& position) {
    core::SceneObject* coin = copy(makeitemcoin, position);
    if (coin) keep(ManagerAllcoin, coin);
    return coin;
}

void Makesupway::keep(std::vector<core::ObjectRef>& list, core::ObjectRef ref) {
    // Dead references are purged only when the next push would make the vector grow, which keeps
    // most pushes cheap and stops the list from growing with every object ever made. With capacity
    // 8 and 3 dead entries, 5 remain and the new one becomes the sixth without a reallocation. The
    // purge shifts entries, so an index into the list must not be held across a call.
    if (list.size() == list.capacity()) std::erase_if(list, [](const core::ObjectRef& r) { return !r; });
    list.push_back(ref);
}

float Makesupway::runnerZ() {
    const Playermuving* runner = Playermuving::instance();
    // With no runner the answer is 0, which a caller cannot tell from a runner standing at z 0.
    return runner ? runner->object().position().z : 0.0f;
}

bool Makesupway::nearTunnel(float z, float before, float after) const {
    const core::SceneObject* tunnel = Map4.get();
    if (!tunnel) return false;
    const float at = tunnel->position().z;
    // Both ends are exclusive: with the tunnel at 200, before 30 and after 50, a z of 171 is near
    // but 170 and 250 are not.
    return z > at - before && z < at + after;
}
