#include "core/scene/Behaviour.hpp"

#include "core/base/Log.hpp"
#include "core/scene/Scene.hpp"

namespace core {

Scene& Behaviour::scene() const { return object_->scene(); }

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!object_) return; // set in a constructor, before the behaviour is attached
    scene().behaviourLive(*this, enabled && awoken_ && object_->activeInHierarchy());
}

bool Behaviour::isActiveAndEnabled() const { return live_; }

RoutineHandle Behaviour::startRoutine(Routine routine) {
    // A routine ends when its object is switched off, so one cannot start on an object that is off
    // (or on its way out): it would never be stopped.
    if (!object_->activeInHierarchy() || object_->destroyPending()) {
        Log::warning("routine not started: \"" + object_->name() + "\" is inactive");
        return {};
    }
    return scene().routines().start(*this, std::move(routine));
}
void Behaviour::stopRoutine(RoutineHandle handle) { scene().routines().stop(handle); }
void Behaviour::stopAllRoutines() { scene().routines().stopAll(*this); }
bool Behaviour::isRunning(RoutineHandle handle) const { return scene().routines().isRunning(handle); }

} // namespace core
