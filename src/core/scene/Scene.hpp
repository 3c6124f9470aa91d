#pragma once
// The scene owns every object (stable storage: an object never moves while alive), drives the
// frame and holds the per-scene services: clock, input, physics, routines, random, prefabs.
//
// One frame (tick):
//  1. input: this frame's pointer state
//  2. time: frame time = real frame time (clamped to 1/3 s) x time scale
//  3. physics steps of 0.02 s scaled time as the accumulated time allows (at most 8, none at time
//     scale 0); each: FixedUpdate -> routines waiting for the step -> integrate and resolve ->
//     contact and trigger callbacks
//  4. Start for behaviours not yet started, then Update, in scene order
//  5. routines whose wait is over resume, in start order
//  6. frame systems advance (tweens, fades, widgets); IK pass
//  7. LateUpdate
//  8. deferred destroys

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/base/Random.hpp"
#include "core/base/Time.hpp"
#include "core/physics/PhysicsWorld.hpp"
#include "core/routine/RoutineScheduler.hpp"
#include "core/scene/Input.hpp"
#include "core/scene/ObjectRef.hpp"
#include "core/scene/SceneObject.hpp"

namespace core {

// A named builder that makes a fresh subtree under a root object it is given.
struct Prefab {
    std::string name;
    std::function<void(SceneObject& root)> build;
};

// Per-frame engine systems (tweens, widgets, ...) the scene advances in step 6 and, for input
// routing, after step 1.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void afterInput(Scene&) {}
    virtual void advance(Scene&) {}
    // The scene is about to destroy this object: drop anything that refers to it.
    virtual void forget(const SceneObject&) {}
};

class Scene {
public:
    explicit Scene(std::uint64_t seed = 1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Scenes are numbered from 1 for the life of the process; a destroyed scene's number resolves
    // to nothing.
    std::uint32_t id() const { return id_; }
    static Scene* byId(std::uint32_t id);

    // Creates an object (active, at the origin) as a root or as the last child of parent.
    SceneObject& create(std::string_view name, SceneObject* parent = nullptr);
    // The same, placed at a local position and, unless `active`, switched off.
    SceneObject& create(std::string_view name, SceneObject* parent, const Vec3& localPosition, bool active = true);
    // Objects made inside build() wake (Awake, OnEnable) together when it returns, in creation
    // order, so a behaviour's Awake can already find its siblings and children.
    template <class Make> void build(Make&& make) {
        beginBuild();
        try {
            make();
        } catch (...) {
            --buildDepth_;
            throw;
        }
        endBuild();
    }

    // Prefabs: register a builder once; instantiate copies it (reusing freed storage).
    void registerPrefab(std::string_view name, std::function<void(SceneObject& root)> make);
    const Prefab* prefab(std::string_view name) const;
    // The registered prefabs' names, sorted (for messages that list what can be made).
    std::vector<std::string_view> prefabNames() const;
    SceneObject& instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                             SceneObject* parent = nullptr);
    SceneObject& instantiate(std::string_view prefabName, const Vec3& position, const Quat& rotation,
                             SceneObject* parent = nullptr);
    // Makes `copies` copies of the prefab under `parent` and destroys them at the end of the frame,
    // so that as many copies made later take their storage instead of the heap's; nothing when no
    // prefab has that name.
    void setAside(std::string_view prefabName, int copies, SceneObject& parent);

    // Deferred to the end of the frame (or after `delay` seconds of scaled time).
    void destroy(SceneObject& object, float delay = 0.0f);
    void destroy(ObjectRef ref, float delay = 0.0f) {
        if (SceneObject* o = ref.get()) destroy(*o, delay);
    }

    // First object in scene order with this name that is active in the hierarchy.
    SceneObject* find(std::string_view name) const;
    // First object with this name, active or not.
    SceneObject* findIncludingInactive(std::string_view name) const;
    const std::vector<SceneObject*>& roots() const { return roots_; }
    // Every live object in scene order (depth first through the roots).
    template <class Visit> void forEachObject(Visit&& visit) const {
        for (std::size_t i = 0; i < roots_.size(); ++i)
            visitDepthFirst(*roots_[i], visit);
    }
    std::size_t objectCount() const { return liveObjects_; }

    // One frame of `realFrameTime` real seconds.
    void tick(float realFrameTime);

    // Going home: destroys every object not marked to survive, then builds the scene again. Time,
    // physics gravity, statics and surviving objects carry on. Asked for during a frame (a button,
    // a routine), it happens at the end of that frame, so nothing is freed under its caller.
    void reload(std::function<void(Scene&)> rebuild);

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    PhysicsWorld& physics() { return *physics_; }
    RoutineScheduler& routines() { return routines_; }
    Random& random() { return random_; }

    void addSystem(std::unique_ptr<FrameSystem> system);
    template <class T> T* system() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Foreground / background from the front end: OnApplicationPause on every live behaviour.
    void notifyApplicationPause(bool paused);

    // Used by ObjectRef.
    SceneObject* resolve(std::uint32_t index, std::uint32_t generation) const;

private:
    friend class SceneObject;
    friend class Behaviour;

    void beginBuild() { ++buildDepth_; }
    void endBuild();
    SceneObject& allocateObject();
    void wake(SceneObject& object);
    void awakeAndEnable(Behaviour& b);
    // Deactivation and destruction alike: OnDisable, routines end, colliders leave the world.
    void switchOff(SceneObject& object);
    void behaviourAttached(Behaviour& b);
    void behaviourLive(Behaviour& b, bool live);
    void objectActiveChanged(SceneObject& object);
    void objectReparented(SceneObject& object);
    void colliderAdded(Collider& collider);
    void bodyAdded(SceneObject& object);
    void markDestroyPending(SceneObject& object);
    // After a move: under a parent marked for destruction the object goes with it; taken out from
    // under one, it stays unless it was destroyed itself.
    void destroyFollowsParent(SceneObject& object);
    void clearInheritedDestroy(SceneObject& object);
    void destroyNow(SceneObject& object);
    void disableForDestroy(SceneObject& object);
    void callOnDestroy(SceneObject& object);
    void runStarts();
    // Released slots wait on a stack threaded through the objects themselves, so releasing an
    // object never allocates.
    struct SlotStack {
        static constexpr std::uint32_t kEmpty = UINT32_MAX;
        std::uint32_t top = kEmpty;
        bool empty() const { return top == kEmpty; }
    };
    void pushSlot(SlotStack& stack, SceneObject& object);
    SceneObject& popSlot(SlotStack& stack);
    void releaseObject(SceneObject& object, SlotStack* recycleInto = nullptr);
    // The storage kept for the copies of a prefab (null for none).
    SlotStack* recycledSlots(const Prefab* prefab);
    void runPhysicsSteps();
    void runUpdates();
    // The hooks the scene calls on all behaviours in its own rounds.
    enum Round : std::size_t { kFixedUpdateRound, kUpdateRound, kLateUpdateRound, kRounds };
    // Calls the round's hook on the live, started behaviours whose class overrides it, in scene
    // order (those added meanwhile wait for the next round).
    void runRound(Round round);
    void listRounds(const Behaviour& b);
    void runDeferredDestroys();
    void compactBehaviours();
    template <class Visit> static void visitDepthFirst(SceneObject& o, Visit& visit) {
        visit(o);
        for (std::size_t i = 0; i < o.children_.size(); ++i)
            visitDepthFirst(*o.children_[i], visit);
    }

    std::uint32_t id_;
    Time time_;
    Input input_;
    Random random_;
    RoutineScheduler routines_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::vector<std::unique_ptr<FrameSystem>> systems_;

    std::vector<std::unique_ptr<SceneObject>> slots_;
    SlotStack freeSlots_;
    std::vector<SceneObject*> roots_;
    std::size_t liveObjects_ = 0;
    std::size_t collidersHeld_ = 0; // on live objects, switched on or not

    std::vector<Behaviour*> behaviours_; // scene order; null where removed
    // Per round, the places in behaviours_ of those whose class overrides its hook.
    std::array<std::vector<std::size_t>, kRounds> roundCallers_;
    bool behavioursDirty_ = false;
    std::vector<Behaviour*> toStart_; // became live, Start not yet run
    std::vector<Behaviour*> startingNow_;
    std::vector<SceneObject*> pendingWake_;
    std::vector<SceneObject*> wakingNow_;
    int buildDepth_ = 0;

    struct DelayedDestroy {
        ObjectRef object;
        double at;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<ObjectRef> destroyQueue_;
    std::vector<ObjectRef> destroyingNow_;

    std::unordered_map<std::string, Prefab> prefabs_;
    // Per prefab, the slots of its destroyed copies; copies are made from them first.
    std::unordered_map<const Prefab*, SlotStack> recycled_;
    const Prefab* instantiating_ = nullptr; // the prefab whose builder is running
    double physicsAccumulator_ = 0.0;
    bool ticking_ = false;
    std::function<void(Scene&)> pendingReload_;
    void reloadNow(const std::function<void(Scene&)>& rebuild);
};

} // namespace core
