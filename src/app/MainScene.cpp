#include "app/MainScene.hpp"

#include "app/PauseContent.hpp"
#include "app/PickupContent.hpp"
#include "app/RigContent.hpp"
#include "app/RunnerContent.hpp"
#include "core/anim/AnimParams.hpp"
#include "core/platform/Platform.hpp"
#include "core/scene/Scene.hpp"
#include "core/services/SavedStore.hpp"
#include "core/services/ads/AdsMediation.hpp"
#include "core/ui/Widget.hpp"
#include "economy/MyNewJson.hpp"
#include "economy/managerdata.hpp"
#include "flow/UImanager.hpp"

namespace app {
namespace {

using core::SceneObject;
using core::Vec2;
using core::Vec3;

// Until the track assembler lays sections, the run goes along one long plain track.
constexpr float kTestTrackLength = 20000.0f;

// The menu's reference-frame layout: the play button low in the middle of the screen, the
// coin-and-key bar along the top.
constexpr Vec2 kPlayButtonSize{420.0f, 160.0f};
constexpr Vec3 kPlayButtonOffset{0.0f, -520.0f, 0.0f};
constexpr Vec2 kCounterSize{300.0f, 80.0f};
constexpr float kCounterTop = -60.0f;
constexpr float kCounterSide = 200.0f;

core::Text& counter(core::Scene& scene, std::string_view name, SceneObject& bar, float x) {
    SceneObject& o = scene.create(name, &bar, Vec3(x, kCounterTop, 0.0f));
    auto& text = o.add<core::Text>();
    text.anchorMin = text.anchorMax = Vec2(0.5f, 1.0f);
    text.size = kCounterSize;
    return text;
}

// The menu panel with its play button (shown by the camera intro's end) and the coin-and-key bar
// the saved data writes through.
void buildMenu(core::Scene& scene) {
    SceneObject* flowObject = scene.findIncludingInactive("UImanager");
    UImanager* ui = flowObject ? flowObject->get<UImanager>() : nullptr;
    SceneObject& panelmain = scene.create("panelmain", nullptr, Vec3(0.0f), false);
    auto& panel = panelmain.add<core::Widget>();
    panel.anchorMin = Vec2(0.0f);
    panel.anchorMax = Vec2(1.0f);
    panel.size = Vec2(0.0f);
    SceneObject& btnplay = scene.create("btnplay", &panelmain, kPlayButtonOffset);
    auto& play = btnplay.add<core::Button>();
    play.size = kPlayButtonSize;
    play.onClick([] {
        if (UImanager* flow = UImanager::instance()) flow->play();
    });
    if (ui) ui->panelmain = &panelmain;

    SceneObject& bar = scene.create("coinkeybar");
    auto& barWidget = bar.add<core::Widget>();
    barWidget.anchorMin = Vec2(0.0f);
    barWidget.anchorMax = Vec2(1.0f);
    barWidget.size = Vec2(0.0f);
    auto& json = scene.create("MyNewJson").add<MyNewJson>();
    json.GameUimanager.Coin = &counter(scene, "Coin", bar, -kCounterSide).object();
    json.GameUimanager.Key = &counter(scene, "Key", bar, kCounterSide).object();
}

} // namespace

void registerGame() {
    managerdata::registerStatics();
    MyNewJson::registerStatics();
    registerRunnerStatics();
    registerRigStatics();
    registerPauseStatics();
    registerPickupStatics();
    core::SavedStore::registerStateDump();
    core::Platform::registerStateDump();
    core::AdsMediation::registerStateDump();
}

void buildMainScene(core::Scene& scene) {
    registerPickupPrefabs(scene);
    scene.build([&scene] {
        scene.create("managerdata").add<managerdata>();
        buildRunSupport(scene);
        buildRunner(scene);
        buildTravellingZones(scene);
        buildCameraRig(scene);
        buildChaser(scene);
        buildTestTrack(scene, kTestTrackLength);
        buildMenu(scene);
        buildPauseScreens(scene);
    });
    // The loading screen hands over to the camera intro, whose end opens the menu; until the
    // loading screen is part of the scene the intro starts at once.
    if (SceneObject* rig = scene.findIncludingInactive("Perencamera"))
        if (auto* controller = rig->get<core::AnimParams>()) controller->setEnabled(true);
}

} // namespace app
