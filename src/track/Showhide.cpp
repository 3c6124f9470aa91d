/*
 * Turns its own enabled flag on and off from the visibility callbacks.
 */
#include "track/Showhide.hpp"

#include "core/base/Log.hpp"

void Showhide::OnBecameVisible() {
    core::Log::info("lock here");
    setEnabled(true);
}

void Showhide::OnBecameInvisible() { setEnabled(false); }
