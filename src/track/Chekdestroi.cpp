#include "track/Chekdestroi.hpp"

#include "core/scene/Scene.hpp"
#include "game/Vocabulary.hpp"
#include "run/Manageritem.hpp"
#include "run/Playermuving.hpp"
#include "track/Spin.hpp"

namespace {

// One axis of the pull: a step of `amount` toward the target's coordinate, none when level.
float stepToward(float from, float to, float amount) {
    if (from < to) return amount;
    if (from > to) return -amount;
    return 0.0f;
}

} // namespace

void Chekdestroi::Start() {
    if (!object().compareTag(tags::coin)) return;
    coin = object().child(names::Coincon);
    startRoutine(spin::startSpinningAfter(spin::outOfStepDelay(scene()), rotaychidcoi));
}

void Chekdestroi::Update() {
    const core::SceneObject* runner = Playermuving::player.get();
    if (!runner) return;
    const bool isCoin = object().compareTag(tags::coin);
    if (isCoin && endsFlightPassed(runner->position().z)) return;
    if (isCoin && Manageritem::hutcoin && inMagnetReach(runner->position())) muvingcointoplayer(runner->position());
    if (core::SceneObject* model = coin.get(); isCoin && model && rotaychidcoi)
        spin::turnAboutOwnAxis(*model, spin::kOwnY, kSpinRate * scene().time().deltaTime);
}

bool Chekdestroi::endsFlightPassed(float runnerZ) {
    const std::string& name = object().name();
    const bool jetpackEnd = name == names::coinendtem2;
    if ((!jetpackEnd && name != names::coinend) || object().position().z >= runnerZ) return false;
    // Passed without being taken: the flight ends all the same, on the runner's own routine.
    if (Playermuving* runner = Playermuving::instance())
        runner->startRoutine(jetpackEnd ? runner->exitdelaydestroiitemlong() : runner->exitdelaydestroiitem());
    scene().destroy(object());
    return true;
}

bool Chekdestroi::inMagnetReach(const core::Vec3& target) const {
    const std::string& name = object().name();
    if (name == names::coinendtem2 || name == names::coinend) return false;
    const core::Vec3 at = object().position();
    return at.z <= target.z + kMagnetReachAhead && glm::distance(at, target) < kMagnetRadius;
}

void Chekdestroi::muvingcointoplayer(const core::Vec3& target) {
    speed = Manageritem::baylongcoin ? speed * kJetpackPullGrowth : kPullSpeed;
    const float step = speed * scene().time().deltaTime;
    // Along the coin's own axes, each comparison made from where the previous move left it;
    // forward and back twice as fast, so a coin ahead meets the runner head on.
    core::SceneObject& self = object();
    self.translate(core::Vec3(0.0f, 0.0f, stepToward(self.position().z, target.z, 2.0f * step)));
    self.translate(core::Vec3(stepToward(self.position().x, target.x, step), 0.0f, 0.0f));
    self.translate(core::Vec3(0.0f, stepToward(self.position().y, target.y, step), 0.0f));
}
