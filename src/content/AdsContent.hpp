#pragma once
// Scene content of the remote settings and the ads: the settings component and the app-open ad
// manager (made at the first build, kept by every later one), the menu's promotional panel with
// its container and the promotional button prefab, the reward notice, the no-connection, no-ads,
// update and privacy popups, and the development networks' full-screen ad and banner.

namespace core {
class Scene;
}
class MyNewJson;

namespace content {

// The settings component of the process: the one that outlives the scene's builds, made by the
// first build that asks.
MyNewJson& remoteSettings(core::Scene& scene);
// Call last inside Scene::build (the full-screen ad covers every other screen); binds the
// component's screens to this build's.
void buildAdsScreens(core::Scene& scene);

} // namespace content
