#include "track/Makesupway.hpp"

#include "core/scene/Scene.hpp"
#include "core/scene/Statics.hpp"
#include "run/Playermuving.hpp"

namespace {

// The obstacles are moved away one physics step after the request, and play resumes 0.2 s later;
// a new clearing may start 0.2 s after that.
constexpr float kMoveAwayWait = 0.02f;
constexpr float kResumeWait = 0.2f;
constexpr float kRearmWait = 0.2f;

} // namespace

core::ObjectRef Makesupway::makemap;

Makesupway* Makesupway::instance() { return makemap.as<Makesupway>(); }

void Makesupway::registerStatics() { core::Statics::of("Makesupway").add("makemap", &makemap); }

void Makesupway::Awake() { makemap = &object(); }

core::Routine Makesupway::MuvingbackAllemtyWenhaveitemVan(bool checkvan) {
    if (!alowback) co_return;
    alowback = false;
    if (!checkvan) Playermuving::isplay = false;
    Playermuving::backnowmuvingship = true;
    co_await core::WaitSeconds{kMoveAwayWait};

    Playermuving::backnowmuvingship = false;
    for (const core::ObjectRef& ref : allemty)
        if (core::SceneObject* set = ref.get()) set->translate(core::Vec3(0.0f, 0.0f, muving));
    co_await core::WaitSeconds{kResumeWait};

    Playermuving::isplay = true;
    startRoutine(delay(checkvan));
    if (Playermuving* runner = Playermuving::instance()) runner->startRoutine(runner->backtotruposison());
}

core::Routine Makesupway::delay(bool /*cv*/) {
    co_await core::WaitSeconds{kRearmWait};
    alowback = true;
    Playermuving::isplay = true;
}
