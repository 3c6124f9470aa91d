/*
 * Registers the game's static state once, then assembles the whole scene by running one builder
 * after another inside a single Scene::build call. startGame calls registerGame first and later
 * reaches buildMainScene through GameStart::build, its default. The builders share the scene and
 * the flow controller: some read fields or look up objects by name that must already be there, so
 * their order is part of the contract.
 */
#include "content/MainScene.hpp"

#include "content/AdCodesContent.hpp"
#include "content/AdsContent.hpp"
#include "content/ConsentContent.hpp"
#include "content/DailyRewardsContent.hpp"
#include "content/IntroContent.hpp"
#include "content/ItemStoreContent.hpp"
#include "content/PauseContent.hpp"
#include "content/PickupContent.hpp"
#include "content/RigContent.hpp"
#include "content/RunnerContent.hpp"
#include "content/SettingsContent.hpp"
#include "content/ShopContent.hpp"
#include "content/TrackContent.hpp"
#include "content/TutorialContent.hpp"
#include "content/UiContent.hpp"
#include "core/anim/TweenSystem.hpp"
#include "core/platform/Platform.hpp"
#include "core/scene/Scene.hpp"
#include "core/services/SavedStore.hpp"
#include "core/services/ads/AdsMediation.hpp"
#include "economy/AppOpenAdManager.hpp"
#include "economy/CanvatbuyshopNew.hpp"
#include "economy/MyNewJson.hpp"
#include "economy/managerdata.hpp"
#include "economy/testGPGMenu.hpp"
#include "flow/UImanager.hpp"

namespace content {

void registerGame() {
    static bool registered = false;
    if (registered) return;
    // Set before the registrations run, so a repeated call returns at the check above and
    // registers nothing twice.
    registered = true;
    managerdata::registerStatics();
    MyNewJson::registerStatics();
    MyNewJson::registerStateDump();
    AppOpenAdManager::registerStatics();
    registerFlowStatics();
    registerRunnerStatics();
    registerRigStatics();
    registerPauseStatics();
    registerTutorialStatics();
    registerPickupStatics();
    CanvatbuyshopNew::registerStatics();
    testGPGMenu::registerStatics();
    registerTrackStatics();
    core::SavedStore::registerStateDump();
    core::Platform::registerStateDump();
    core::AdsMediation::registerStateDump();
}

void buildMainScene(core::Scene& scene) {
    // The screens' popups, their glows and wobbles and the camera's moves at once, with room to spare.
    constexpr std::size_t kMostTweensAtOnce = 64;
    // A scene without a tween system skips the reservation and is still built.
    if (auto* tweens = scene.system<core::TweenSystem>()) tweens->reserve(kMostTweensAtOnce);
    // Must come before the build: buildIntro instantiates the coinitro prefab five times, at z =
    // 6, 8, 10, 12 and 14.
    registerPickupPrefabs(scene);
    scene.build([&scene] {
        scene.create("managerdata").add<managerdata>();
        buildRunSupport(scene);
        buildRunner(scene);
        buildTravellingZones(scene);
        buildIntro(scene);
        buildCameraRig(scene);
        buildChaser(scene);
        buildTrack(scene);
        buildMenuScreens(scene);
        buildRunScreens(scene);
        buildTutorialScreens(scene);
        // Copies the flow controller's panelmain and panelshowitem as they stand now; a later
        // change to those fields does not reach the pause object.
        buildPauseScreens(scene);
        buildSettingsScreens(scene);
        buildShopScreens(scene);
        // Reads panelmain from the flow controller; were it still empty, the menu's STORE and EARN
        // buttons would be left out without an error.
        buildItemStoreScreens(scene);
        buildDailyRewards(scene);
        buildCoinKeyBar(scene);
        buildResultsScreens(scene);
        // Finds "btnclosebox" by name, inactive objects included, so that button has to exist by
        // this point.
        bindItemStoreBackButton(scene);
        buildAdsScreens(scene);
        buildAdCodes(scene);
        buildConsentScreens(scene);
        // Going home loads this scene anew.
        flowui::controller(scene).rebuildScene = buildMainScene;
    });
}

} // namespace content
