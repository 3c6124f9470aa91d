#pragma once
// A behaviour is game logic attached to a scene object, with the frame lifecycle:
//   Awake      when the object is first active (even if the behaviour is disabled)
//   OnEnable   each time it becomes active and enabled
//   Start      once, before its first Update
//   FixedUpdate / Update / LateUpdate   while active and enabled (see Scene::tick for the order)
//   OnDisable  each time it stops being active and enabled
//   OnDestroy  when its object is destroyed
// plus contact, trigger, application pause, visibility and IK hooks.

#include <cstddef>

#include "core/base/Pool.hpp"
#include "core/physics/Collider.hpp"
#include "core/routine/Routine.hpp"

namespace core {

class Scene;
class SceneObject;

class Behaviour : public Pooled {
public:
    virtual ~Behaviour() = default;
    Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    SceneObject& object() const { return *object_; }
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Starts a routine owned by this behaviour's object; its first step runs inside this call.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();
    bool isRunning(RoutineHandle handle) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnContactBegin(const Contact&) {}
    virtual void OnContactStay(const Contact&) {}
    virtual void OnContactEnd(const Contact&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnAnimatorIK() {}

private:
    friend class Scene;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;     // OnEnable has run and OnDisable has not
    std::size_t order_ = 0; // place in the scene's update order
};

} // namespace core
