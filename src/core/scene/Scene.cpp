/*
 * Runs a game scene: it hands out and takes back object storage, calls the behaviours' hooks and
 * advances one frame at a time in tick. Objects sit in slots that stay in place; a released slot
 * goes onto a free stack with its generation raised, so old references stop resolving. Behaviours
 * are listed in the order they were attached, and each hook round keeps places in that list, so a
 * removed behaviour leaves a null until compactBehaviours closes the gaps after the frame's
 * destroys. Hooks may create, switch and destroy objects while they run, which is why destruction
 * is queued and many loops go by index.
 */
#include "core/scene/Scene.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace core {
namespace {

// Every scene made in this process, by id - 1; null once destroyed.
std::vector<Scene*>& allScenes() {
    // Entries are only added or set to null, so a place in the list, and with it an id, is never
    // given to a second scene.
    static std::vector<Scene*> scenes;
    return scenes;
}

// A routine's owner as the log names it: the behaviour's class and its object, `Door on "gate"`.
std::string describeOwner(const Behaviour& owner) {
    const char* mangled = typeid(owner).name();
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so it is released with free and not delete.
    // When it fails, the raw type name is used instead.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    const std::string type = status == 0 && readable ? readable.get() : mangled;
    return type + " on \"" + owner.object().name() + "\"";
}

// The accumulated scaled time allows a step when it reaches the step to within float rounding.
constexpr double kStepTolerance = 1e-7;

} // namespace

// The id is taken before the scene joins the list: the first scene finds it empty, gets id 1 and
// lands at index 0, which is the id - 1 that byId looks up.
Scene::Scene(std::uint64_t seed)
    : id_(static_cast<std::uint32_t>(allScenes().size() + 1)), random_(seed), routines_(time_, &describeOwner),
      physics_(std::make_unique<PhysicsWorld>()) {
    allScenes().push_back(this);
}

Scene::~Scene() {
    // A copy, because destroyNow takes each root out of roots_ while this loop runs.
    std::vector<SceneObject*> roots = roots_;
    for (SceneObject* r : roots) {
        markDestroyPending(*r);
        destroyNow(*r);
    }
    // The systems go after the objects, since destroying an object still calls forget on each
    // system.
    systems_.clear();
    allScenes()[id_ - 1] = nullptr;
}

Scene* Scene::byId(std::uint32_t id) {
    const auto& scenes = allScenes();
    return id >= 1 && id <= scenes.size() ? scenes[id - 1] : nullptr;
}

// The first object pushed stores kEmpty as its link, which marks the bottom of the stack.
void Scene::pushSlot(SlotStack& stack, SceneObject& object) {
    object.nextFreeSlot_ = stack.top;
    stack.top = object.index_;
}

// The stack must not be empty: kEmpty is no index into slots_. Callers check empty() first.
SceneObject& Scene::popSlot(SlotStack& stack) {
    SceneObject& object = *slots_[stack.top];
    stack.top = object.nextFreeSlot_;
    return object;
}

// Storage is looked for in three places: the slots of earlier copies when a registered prefab's
// builder is running, then the shared free slots, then a new slot. A reused object keeps the
// generation that its release gave it.
SceneObject& Scene::allocateObject() {
    SceneObject* o;
    SlotStack* recycled = recycledSlots(instantiating_);
    if (recycled && !recycled->empty()) {
        o = &popSlot(*recycled);
    } else if (!freeSlots_.empty()) {
        o = &popSlot(freeSlots_);
    } else {
        slots_.push_back(std::unique_ptr<SceneObject>(new SceneObject()));
        // Room for every object to wait for a delayed end at once (a pickup's effect ends itself
        // so), so a frame of the run that asks for one never grows the list.
        delayedDestroys_.reserve(slots_.capacity());
        o = slots_.back().get();
        o->index_ = static_cast<std::uint32_t>(slots_.size() - 1);
    }
    o->scene_ = this;
    o->alive_ = true;
    ++liveObjects_;
    return *o;
}

SceneObject& Scene::create(std::string_view name, SceneObject* parent) {
    SceneObject& o = allocateObject();
    o.name_.assign(name);
    o.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(&o);
    o.activeSelf_ = true;
    o.activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    // Set by hand because a reused slot is dirty already, and markTransformDirty would return
    // before raising the version. Anyone comparing versions must see that the transform changed.
    o.worldDirty_ = true;
    ++o.transformVersion_;
    // Made on an object already on its way out, it goes with it.
    if (parent && parent->destroyPending_) markDestroyPending(o);
    // Outside a build there is nothing to put off: the object has no behaviours yet, and each one
    // attached later wakes at once.
    if (buildDepth_ > 0) {
        o.awaitingWake_ = true;
        pendingWake_.push_back(&o);
    }
    return o;
}

SceneObject& Scene::create(std::string_view name, SceneObject* parent, const Vec3& localPosition, bool active) {
    SceneObject& o = create(name, parent);
    o.setLocalPosition(localPosition);
    o.setActive(active);
    return o;
}

void Scene::endBuild() {
    // Only the outermost build wakes its objects. Instantiating a prefab inside a build takes the
    // depth from 1 to 2 and back to 1, so the copy waits with the rest until the depth is 0.
    if (--buildDepth_ > 0) return;
    while (!pendingWake_.empty()) {
        wakingNow_.clear();
        wakingNow_.swap(pendingWake_);
        for (SceneObject* o : wakingNow_)
            if (o->alive_ && o->awaitingWake_) wake(*o);
    }
}

// Awake runs once in a behaviour's life, even when the behaviour itself is disabled; OnEnable also
// needs it enabled on an active object. That is checked after Awake, which may have switched
// either off.
void Scene::awakeAndEnable(Behaviour& b) {
    if (!b.awoken_) {
        b.awoken_ = true;
        b.Awake();
    }
    if (b.enabled_ && b.object_->activeInHierarchy_) behaviourLive(b, true);
}

void Scene::wake(SceneObject& o) {
    o.awaitingWake_ = false;
    // Size and activity are read again at each turn, as an Awake may add behaviours or switch the
    // object off. One added here has already been woken by behaviourAttached, so reaching it again
    // changes nothing.
    for (std::size_t i = 0; i < o.behaviours_.size() && o.activeInHierarchy_; ++i)
        awakeAndEnable(*o.behaviours_[i]);
}

namespace {

// Pairs the hook bit tested when a behaviour is attached with the virtual call made each round.
// The rows must stay in the order of Scene::Round, which indexes them.
struct RoundHook {
    Hook hook;
    void (Behaviour::*call)();
};
// By Scene::Round.
constexpr RoundHook kRoundHooks[] = {
    {Hook::FixedUpdate, &Behaviour::FixedUpdate},
    {Hook::Update, &Behaviour::Update},
    {Hook::LateUpdate, &Behaviour::LateUpdate},
};

} // namespace

// A new behaviour has the highest place so far, so appending keeps every round's list in scene
// order without sorting.
void Scene::listRounds(const Behaviour& b) {
    for (std::size_t round = 0; round < kRounds; ++round)
        if (b.handles(kRoundHooks[round].hook)) roundCallers_[round].push_back(b.order_);
}

void Scene::behaviourAttached(Behaviour& b) {
    // The place must be set before listRounds, which copies it into the round lists.
    b.order_ = behaviours_.size();
    behaviours_.push_back(&b);
    listRounds(b);
    const SceneObject& o = *b.object_;
    physics_->behaviourAdded(o);
    if (o.activeInHierarchy_ && !o.awaitingWake_) awakeAndEnable(b);
}

void Scene::behaviourLive(Behaviour& b, bool live) {
    // Repeated calls with the same state stop here, so OnEnable and OnDisable alternate. The new
    // state is stored before the hook runs, so a hook that switches the behaviour again sees it.
    if (live == b.live_) return;
    b.live_ = live;
    if (live) {
        // A behaviour switched off and on again before its Start is queued twice; runStarts checks
        // started_, so Start still runs once.
        if (!b.started_) toStart_.push_back(&b);
        b.OnEnable();
    } else {
        b.OnDisable();
    }
}

void Scene::objectActiveChanged(SceneObject& o) {
    if (o.activeInHierarchy_) {
        // Colliders enter the physics world before the behaviours wake, so Awake and OnEnable
        // already run with them in place. An object created switched off gets its Awake here, the
        // first time it is switched on.
        for (const auto& c : o.colliders_)
            physics_->add(*c);
        if (!o.awaitingWake_) wake(o);
    } else {
        switchOff(o);
    }
}

void Scene::switchOff(SceneObject& o) {
    for (const auto& b : o.behaviours_) {
        behaviourLive(*b, false);
        routines_.stopAll(*b);
    }
    for (const auto& c : o.colliders_)
        physics_->remove(*c);
}

// A collider belongs to the nearest body at or above its object, so a move, or a new body, can
// change the owner for the whole subtree.
void Scene::objectReparented(SceneObject& o) {
    for (const auto& c : o.colliders_)
        if (c->proxy >= 0) physics_->refreshOwner(*c);
    for (SceneObject* child : o.children_)
        objectReparented(*child);
}

namespace {
// The colliders on `at` and below it that belong to `owner`'s body.
std::size_t collidersOfBody(const SceneObject& owner, const SceneObject& at) {
    if (&at != &owner && at.bodyOwner() != &owner) return 0; // a child with a body of its own
    std::size_t n = at.colliders().size();
    for (const SceneObject* child : at.children())
        n += collidersOfBody(owner, *child);
    return n;
}
} // namespace

void Scene::colliderAdded(Collider& c) {
    const SceneObject* owner = c.object().bodyOwner();
    // The collider is already in its object's list, so the body's count includes it. The total
    // also covers switched-off objects, so room for their colliders is asked for before they are
    // switched on.
    physics_->reserve(++collidersHeld_, owner ? collidersOfBody(*owner, *owner) : 0);
    if (c.object().activeInHierarchy_) physics_->add(c);
}

void Scene::bodyAdded(SceneObject& o) { objectReparented(o); }

void Scene::registerPrefab(std::string_view name, std::function<void(SceneObject&)> make) {
    // The map never moves its elements, so a Prefab's address can serve as a key and be kept by
    // its copies. Registering a name again replaces the builder at the same address and keeps the
    // recycled slots.
    Prefab& p = prefabs_[std::string(name)];
    p = Prefab{std::string(name), std::move(make)};
    recycled_[&p]; // its copies' storage is kept apart from the first
}

Scene::SlotStack* Scene::recycledSlots(const Prefab* prefab) {
    if (!prefab) return nullptr;
    const auto it = recycled_.find(prefab);
    return it == recycled_.end() ? nullptr : &it->second;
}

const Prefab* Scene::prefab(std::string_view name) const {
    auto it = prefabs_.find(std::string(name));
    return it == prefabs_.end() ? nullptr : &it->second;
}

std::vector<std::string_view> Scene::prefabNames() const {
    // The views point at the map's own keys, so they must not outlive the scene. The map has no
    // order of its own, hence the sort.
    std::vector<std::string_view> names;
    names.reserve(prefabs_.size());
    for (const auto& [name, prefab] : prefabs_)
        names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

SceneObject& Scene::instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, SceneObject* parent) {
    SceneObject* root = nullptr;
    build([&] {
        // The copy takes the storage of an earlier copy, object for object, so what each object
        // held (its children, behaviours, colliders) fits again without growing.
        const Prefab* outer = instantiating_;
        // A builder may instantiate another prefab, which then draws on its own slots. The outer
        // prefab is put back afterwards, also when the builder throws, or later objects would take
        // the wrong storage.
        instantiating_ = &prefab;
        root = &create(prefab.name, parent);
        root->prefab_ = &prefab;
        try {
            prefab.build(*root);
        } catch (...) {
            instantiating_ = outer;
            throw;
        }
        instantiating_ = outer;
        // Placed before build() returns and wakes the copy, so an Awake sees the final position.
        // Both values are in world space, also under a parent.
        root->setPosition(position);
        root->setRotation(rotation);
    });
    return *root;
}

SceneObject& Scene::instantiate(std::string_view prefabName, const Vec3& position, const Quat& rotation,
                                SceneObject* parent) {
    const Prefab* p = prefab(prefabName);
    if (!p) throw std::invalid_argument("no prefab named \"" + std::string(prefabName) + "\"");
    return instantiate(*p, position, rotation, parent);
}

// Destruction waits for the end of the frame, so each copy is still alive when the next is made.
// With copies = 3, three separate sets of objects end up on the prefab's stack; freed at once, the
// second copy would reuse the first one's.
void Scene::setAside(std::string_view prefabName, int copies, SceneObject& parent) {
    const Prefab* p = prefabName.empty() ? nullptr : prefab(prefabName);
    for (int i = 0; p && i < copies; ++i)
        destroy(instantiate(*p, parent.position(), parent.rotation(), &parent));
}

// With the whole subtree marked, a later destroy on a child returns early and the child is not
// queued as well.
void Scene::markDestroyPending(SceneObject& o) {
    o.destroyPending_ = true;
    for (SceneObject* c : o.children_)
        markDestroyPending(*c);
}

void Scene::destroyFollowsParent(SceneObject& o) {
    if (o.parent_ && o.parent_->destroyPending_)
        markDestroyPending(o);
    else if (o.destroyPending_)
        clearInheritedDestroy(o);
}

void Scene::clearInheritedDestroy(SceneObject& o) {
    // The queue holds the objects destroy was called on, not those marked through a parent. One
    // found here keeps its mark, and so does everything below it.
    if (std::find(destroyQueue_.begin(), destroyQueue_.end(), o.ref()) != destroyQueue_.end()) return;
    o.destroyPending_ = false;
    for (SceneObject* c : o.children_)
        clearInheritedDestroy(*c);
}

void Scene::destroy(SceneObject& o, float delay) {
    if (!o.alive_ || o.destroyPending_) return;
    if (delay > 0.0f) {
        // The object is not marked yet and lives on as usual. At time 10 a delay of 0.5 stores
        // 10.5, and the first frame whose clock reaches that destroys it; if it is gone by then,
        // its reference resolves to nothing.
        delayedDestroys_.push_back({o.ref(), time_.time + delay});
        return;
    }
    markDestroyPending(o);
    destroyQueue_.push_back(o.ref());
}

void Scene::disableForDestroy(SceneObject& o) {
    switchOff(o);
    for (const auto& s : systems_)
        s->forget(o);
    for (std::size_t i = 0; i < o.children_.size(); ++i)
        disableForDestroy(*o.children_[i]);
}

void Scene::callOnDestroy(SceneObject& o) {
    for (std::size_t i = 0; i < o.behaviours_.size(); ++i)
        if (o.behaviours_[i]->awoken_) o.behaviours_[i]->OnDestroy();
    for (std::size_t i = 0; i < o.children_.size(); ++i)
        callOnDestroy(*o.children_[i]);
}

// The whole subtree is disabled first, then told of its destruction, and only then released, so an
// OnDisable or OnDestroy can still reach its parent, children and siblings.
void Scene::destroyNow(SceneObject& o) {
    disableForDestroy(o);
    callOnDestroy(o);
    auto& siblings = o.parent_ ? o.parent_->children_ : roots_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &o), siblings.end());
    releaseObject(o);
}

void Scene::releaseObject(SceneObject& o, SlotStack* recycleInto) {
    // A prefab copy's objects go back to that prefab in the order it made them (the children
    // last to first, then the object, onto a stack the next copy takes from the top).
    if (SlotStack* own = recycledSlots(o.prefab_)) recycleInto = own;
    // If a copy made root R, then A, A's child C, then B, the pushes run B, C, A, R. The next copy
    // pops R, A, C, B, and each object gets back the storage it had.
    for (auto c = o.children_.rbegin(); c != o.children_.rend(); ++c)
        releaseObject(**c, recycleInto);
    for (const auto& b : o.behaviours_) {
        routines_.stopAll(*b); // also those an OnDestroy started
        // Set to null and not erased, because the round lists hold places in this list and erasing
        // would shift those behind it.
        behaviours_[b->order_] = nullptr;
        std::replace(toStart_.begin(), toStart_.end(), b.get(), static_cast<Behaviour*>(nullptr));
    }
    behavioursDirty_ = behavioursDirty_ || !o.behaviours_.empty();
    // Clearing a vector keeps its capacity, which is what lets the next user of this slot refill
    // it without allocating.
    o.behaviours_.clear();
    collidersHeld_ -= o.colliders_.size();
    o.colliders_.clear();
    o.body_.reset();
    o.children_.clear();
    o.parent_ = nullptr;
    o.name_.clear();
    o.setTag(SceneObject::kUntagged);
    o.layer = 0;
    o.surviveReload = false;
    o.localPosition_ = Vec3(0.0f);
    o.localRotation_ = Quat(1, 0, 0, 0);
    o.localScale_ = Vec3(1.0f);
    o.worldDirty_ = true;
    o.activeSelf_ = true;
    o.activeInHierarchy_ = false;
    o.destroyPending_ = false;
    o.awaitingWake_ = false;
    o.alive_ = false;
    o.prefab_ = nullptr;
    // A reference taken at generation 3 no longer matches once this makes it 4, even after the
    // slot is in use again; resolve then returns null.
    ++o.generation_;
    pushSlot(recycleInto ? *recycleInto : freeSlots_, o);
    --liveObjects_;
}

SceneObject* Scene::resolve(std::uint32_t index, std::uint32_t generation) const {
    if (index >= slots_.size()) return nullptr;
    SceneObject* o = slots_[index].get();
    return o->alive_ && o->generation_ == generation ? o : nullptr;
}

namespace {
// Depth first below `o`, skipping switched-off subtrees.
SceneObject* findActive(const std::vector<SceneObject*>& objects, std::string_view name) {
    for (SceneObject* o : objects) {
        if (!o->activeInHierarchy()) continue;
        if (o->name() == name) return o;
        if (SceneObject* found = findActive(o->children(), name)) return found;
    }
    return nullptr;
}
} // namespace

SceneObject* Scene::find(std::string_view name) const { return findActive(roots_, name); }

SceneObject* Scene::findIncludingInactive(std::string_view name) const {
    for (SceneObject* r : roots_) {
        if (r->name_ == name) return r;
        if (SceneObject* d = r->findDescendant(name)) return d;
    }
    return nullptr;
}

void Scene::addSystem(std::unique_ptr<FrameSystem> system) { systems_.push_back(std::move(system)); }

void Scene::notifyApplicationPause(bool paused) {
    for (std::size_t i = 0; i < behaviours_.size(); ++i)
        if (Behaviour* b = behaviours_[i]; b && b->live_) b->OnApplicationPause(paused);
}

void Scene::runStarts() {
    while (!toStart_.empty()) {
        // A Start may bring further behaviours to life. They go into the emptied toStart_ and the
        // outer loop starts them in the same call. One switched off before its turn is skipped and
        // queued again when it next goes live.
        startingNow_.clear();
        startingNow_.swap(toStart_);
        for (Behaviour* b : startingNow_) {
            if (b && b->live_ && !b->started_) {
                b->started_ = true;
                b->Start();
            }
        }
    }
}

void Scene::runPhysicsSteps() {
    if (time_.timeScale <= 0.0f) return;
    physicsAccumulator_ += time_.deltaTime;
    int steps = 0;
    // With a step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over. The tolerance
    // lets a sum that rounding left just under 0.02 still count as a step.
    while (physicsAccumulator_ + kStepTolerance >= Time::kFixedStep && steps < Time::kMaxPhysicsSteps) {
        physicsAccumulator_ -= Time::kFixedStep;
        ++steps;
        // Repeated before each step, so a behaviour that came to life in the previous step has its
        // Start before its first FixedUpdate.
        runStarts();
        runRound(kFixedUpdateRound);
        routines_.resumePhysicsStep();
        physics_->step(Time::kFixedStep);
    }
    // At the limit, whole steps still owed are dropped and only the fraction stays, so one slow
    // frame does not load the next. With a step of 0.02 and a limit of 8, 0.33 leaves 0.17 after
    // the steps, and 0.01 is kept.
    if (steps == Time::kMaxPhysicsSteps) physicsAccumulator_ = std::fmod(physicsAccumulator_, Time::kFixedStep);
    // A step granted by the tolerance can leave the sum a hair below zero.
    if (physicsAccumulator_ < 0.0) physicsAccumulator_ = 0.0;
}

void Scene::runRound(Round round) {
    const std::vector<std::size_t>& callers = roundCallers_[round];
    const auto call = kRoundHooks[round].call;
    // The count is fixed before the first call, since a hook may attach behaviours and so lengthen
    // both lists. A behaviour that is live but not yet started is passed over until runStarts has
    // reached it.
    const std::size_t n = callers.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Behaviour* b = behaviours_[callers[i]]; b && b->live_ && b->started_) (b->*call)();
}

void Scene::runUpdates() {
    runStarts();
    runRound(kUpdateRound);
}

void Scene::runDeferredDestroys() {
    for (std::size_t i = 0; i < delayedDestroys_.size();) {
        if (delayedDestroys_[i].at <= time_.time) {
            const ObjectRef ref = delayedDestroys_[i].object;
            // The last entry fills the gap and i stays put, so the moved entry is examined next.
            // The reference is copied out first because this overwrites it.
            delayedDestroys_[i] = delayedDestroys_.back();
            delayedDestroys_.pop_back();
            destroy(ref);
        } else {
            ++i;
        }
    }
    // An OnDestroy may destroy further objects; they are queued again and go in this same frame. A
    // reference that already went with its parent resolves to null and is skipped.
    while (!destroyQueue_.empty()) {
        destroyingNow_.clear();
        destroyingNow_.swap(destroyQueue_);
        // The two lists take turns: each keeps the room of the longest either had, so a frame
        // destroying no more than one before needs no new storage whichever list it fills.
        destroyQueue_.reserve(destroyingNow_.capacity());
        for (const ObjectRef& ref : destroyingNow_)
            if (SceneObject* o = ref.get()) destroyNow(*o);
    }
}

void Scene::compactBehaviours() {
    if (!behavioursDirty_) return;
    // The new places first, while the round lists still index the old ones: each list then keeps
    // its survivors in order without a look at the behaviours that are in none of them.
    std::size_t out = 0;
    // For behaviours A, null, C the new places are A 0 and C 1, so a round list of 0, 1, 2 becomes
    // 0, 1.
    for (Behaviour* b : behaviours_)
        if (b) b->order_ = out++;
    for (std::vector<std::size_t>& callers : roundCallers_) {
        std::size_t kept = 0;
        for (const std::size_t at : callers)
            if (const Behaviour* b = behaviours_[at]) callers[kept++] = b->order_;
        callers.resize(kept);
    }
    behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
    behavioursDirty_ = false;
}

void Scene::tick(float realFrameTime) {
    // A negative frame time counts as zero.
    const float real = std::clamp(realFrameTime, 0.0f, Time::kMaxFrameTime);
    ticking_ = true;
    ++time_.frame;
    input_.beginFrame();
    for (const auto& s : systems_)
        s->afterInput(*this);

    // The clock moves after afterInput, so systems routing input there still see the previous
    // frame's time values, though the frame number is already the new one.
    time_.unscaledDeltaTime = real;
    time_.deltaTime = real * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.realTime += real;

    runPhysicsSteps();
    runUpdates();
    routines_.resumeFrame();
    for (const auto& s : systems_)
        s->advance(*this);

    // No Start runs between Update and here: a behaviour brought to life by a routine or a system
    // gets its first LateUpdate next frame.
    runRound(kLateUpdateRound);

    runDeferredDestroys();
    compactBehaviours();
    ticking_ = false;
    if (pendingReload_) {
        const std::function<void(Scene&)> rebuild = std::move(pendingReload_);
        // A moved-from std::function is left in an unspecified state, so it is emptied explicitly;
        // otherwise the next tick could rebuild again.
        pendingReload_ = nullptr;
        reloadNow(rebuild);
    }
}

void Scene::reload(std::function<void(Scene&)> rebuild) {
    if (ticking_) {
        // A second request in the same frame replaces the first.
        pendingReload_ = std::move(rebuild);
        return;
    }
    reloadNow(rebuild);
}

void Scene::reloadNow(const std::function<void(Scene&)>& rebuild) {
    // The survival mark is read on roots only: a surviving root keeps its whole subtree, and a
    // marked child of an unmarked root is destroyed with it.
    std::vector<SceneObject*> doomed;
    for (SceneObject* r : roots_)
        if (!r->surviveReload) doomed.push_back(r);
    // All are marked before the first is destroyed, so an OnDestroy that destroys another doomed
    // root does not queue it too.
    for (SceneObject* r : doomed)
        markDestroyPending(*r);
    for (SceneObject* r : doomed)
        destroyNow(*r);
    runDeferredDestroys();
    compactBehaviours();
    rebuild(*this);
}

} // namespace core
