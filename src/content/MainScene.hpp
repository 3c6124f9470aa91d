#pragma once
// The one scene, "mainlv": which objects exist, their bound values and the order they wake.

namespace core {
class Scene;
}

namespace content {

inline constexpr const char* kSceneName = "mainlv";

// Registers the game's statics and state-dump sections; only the first call in a process does, so
// the statics' start values are the ones the process began with.
void registerGame();
// Builds "mainlv" into an empty scene (also what going home rebuilds).
void buildMainScene(core::Scene& scene);

} // namespace content
