#pragma once
// The process-wide services a test's game runs on, as at a first start: an empty saved store in
// memory and a scripted platform (offline, addresses recorded). Then the test brings the game up
// with content::startGame, as the session does.

#include "core/services/SavedStore.hpp"
#include "support/ScriptedPlatform.hpp"

namespace testsupport {

inline ScriptedPlatform& openTestServices() {
    core::SavedStore::closeInstance();
    core::SavedStore::openInMemoryInstance();
    return installScriptedPlatform();
}

} // namespace testsupport
