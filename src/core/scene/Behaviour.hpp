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
#include <cstdint>
#include <iterator>
#include <type_traits>

#include "core/base/Pool.hpp"
#include "core/physics/Collider.hpp"
#include "core/routine/Routine.hpp"

namespace core {

class Scene;
class SceneObject;

// The hooks the scene calls on every live behaviour each step or frame, and for every contact and
// trigger. Most behaviours leave most of them empty; the scene calls only those a behaviour's
// class overrides (known when it is added, see overriddenHooks), so an empty one costs nothing.
enum class Hook : std::uint16_t {
    FixedUpdate = 1 << 0,
    Update = 1 << 1,
    LateUpdate = 1 << 2,
    ContactBegin = 1 << 3,
    ContactStay = 1 << 4,
    ContactEnd = 1 << 5,
    TriggerEnter = 1 << 6,
    TriggerStay = 1 << 7,
    TriggerExit = 1 << 8,
};
inline constexpr std::uint16_t kEveryHook = 0x1ff;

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
    // The hooks (Hook bits) this behaviour's class overrides.
    std::uint16_t hooks() const { return hooks_; }
    // Lays out a rect on the screen (a widget), so that hit-testing, which visits every object
    // under the point, finds the widgets without asking each behaviour for its type.
    bool laysOutRect() const { return laysOutRect_; }
    bool handles(Hook hook) const { return (hooks_ & static_cast<std::uint16_t>(hook)) != 0; }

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
    bool live_ = false;                // OnEnable has run and OnDisable has not
    std::size_t order_ = 0;            // place in the scene's update order
    std::uint16_t hooks_ = kEveryHook; // until SceneObject::add knows its class

protected:
    // Set by the widget classes' constructor; last, where it takes no room of its own.
    bool laysOutRect_ = false;
};

// Whether class T takes a hook unchanged from Behaviour: `&T::Update` names Behaviour's own member
// unless T, or a class between the two, declares one. An override T keeps out of reach cannot be
// named here, so it counts as declared.
namespace hooks {
template <class T>
concept KeepsFixedUpdate = std::is_same_v<decltype(&T::FixedUpdate), decltype(&Behaviour::FixedUpdate)>;
template <class T>
concept KeepsUpdate = std::is_same_v<decltype(&T::Update), decltype(&Behaviour::Update)>;
template <class T>
concept KeepsLateUpdate = std::is_same_v<decltype(&T::LateUpdate), decltype(&Behaviour::LateUpdate)>;
template <class T>
concept KeepsContactBegin = std::is_same_v<decltype(&T::OnContactBegin), decltype(&Behaviour::OnContactBegin)>;
template <class T>
concept KeepsContactStay = std::is_same_v<decltype(&T::OnContactStay), decltype(&Behaviour::OnContactStay)>;
template <class T>
concept KeepsContactEnd = std::is_same_v<decltype(&T::OnContactEnd), decltype(&Behaviour::OnContactEnd)>;
template <class T>
concept KeepsTriggerEnter = std::is_same_v<decltype(&T::OnTriggerEnter), decltype(&Behaviour::OnTriggerEnter)>;
template <class T>
concept KeepsTriggerStay = std::is_same_v<decltype(&T::OnTriggerStay), decltype(&Behaviour::OnTriggerStay)>;
template <class T>
concept KeepsTriggerExit = std::is_same_v<decltype(&T::OnTriggerExit), decltype(&Behaviour::OnTriggerExit)>;
} // namespace hooks

// The hooks class T overrides.
template <class T> constexpr std::uint16_t overriddenHooks() {
    // In the order of Hook's bits.
    constexpr bool kept[] = {hooks::KeepsFixedUpdate<T>,  hooks::KeepsUpdate<T>,      hooks::KeepsLateUpdate<T>,
                             hooks::KeepsContactBegin<T>, hooks::KeepsContactStay<T>, hooks::KeepsContactEnd<T>,
                             hooks::KeepsTriggerEnter<T>, hooks::KeepsTriggerStay<T>, hooks::KeepsTriggerExit<T>};
    std::uint16_t overridden = 0;
    for (std::size_t bit = 0; bit < std::size(kept); ++bit)
        if (!kept[bit]) overridden |= static_cast<std::uint16_t>(1u << bit);
    return overridden;
}

} // namespace core
