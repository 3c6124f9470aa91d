/*
 * Each update turns the object by rate times frame time: 0.02 s gives one degree.
 */
#include "track/quaydoituong.hpp"

#include "core/scene/Scene.hpp"
#include "track/Spin.hpp"

void quaydoituong::Update() { spin::turnAboutOwnAxis(object(), spin::kOwnY, kSpinRate * scene().time().deltaTime); }
