/*
 * Sets surviveReload on its own object as it wakes.
 */
#include "flow/DonDestroi.hpp"

#include "core/scene/SceneObject.hpp"

void DonDestroi::Awake() { object().surviveReload = true; }
