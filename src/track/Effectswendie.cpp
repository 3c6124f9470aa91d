/*
 * Schedules its own object's destruction at Start, with kLife as the delay.
 */
#include "track/Effectswendie.hpp"

#include "core/scene/Scene.hpp"

void Effectswendie::Start() { scene().destroy(object(), kLife); }
