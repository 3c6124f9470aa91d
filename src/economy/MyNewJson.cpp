/*
 * Covers the component's life across scene builds and the state that outlasts a single screen. The
 * constructor copies the configured settings, Awake claims the shared instance, and bindScreens
 * replays earlier decisions onto freshly bound screens. Each frame LateUpdate compares the ad
 * state with the last one seen and freezes or releases the game when it changes. The remaining
 * methods read and write the coin-and-key bar and describe the component for the state dump.
 */
#include "economy/MyNewJson.hpp"

#include "core/audio/AudioSystem.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/SceneObject.hpp"
#include "core/scene/StateDump.hpp"
#include "core/scene/Statics.hpp"
#include "core/services/ads/AdsMediation.hpp"
#include "core/ui/UiRefs.hpp"
#include "core/ui/Widget.hpp"
#include "economy/managerdata.hpp"
#include "flow/UImanager.hpp"

namespace {

// The switch has no default, so compilers can warn when a new stage lacks a name; the final return
// serves only values outside the enumeration.
const char* toString(MyNewJson::Stage stage) {
    switch (stage) {
    case MyNewJson::Stage::NotStarted: return "not started";
    case MyNewJson::Stage::Offline: return "offline";
    case MyNewJson::Stage::Downloading: return "downloading";
    case MyNewJson::Stage::WaitingForLoading: return "waiting for the loading screen";
    case MyNewJson::Stage::ConsentPending: return "consent pending";
    case MyNewJson::Stage::AdsStarted: return "done";
    }
    return "unknown";
}

const char* toString(MyNewJson::Source source) {
    switch (source) {
    case MyNewJson::Source::Configured: return "configured";
    case MyNewJson::Source::Primary: return "primary";
    case MyNewJson::Source::Fallback: return "fallback";
    }
    return "unknown";
}

// Each network is reduced to its on/off switch, and a local ad's picture to whether it has
// arrived, so an entry still downloading shows false.
nlohmann::json describe(const MyNewJson& json) {
    const GameSettings& g = json.gamesttings_data;
    nlohmann::json ads = nlohmann::json::array();
    for (const LocalAds& ad : json.local_ads)
        ads.push_back(
            {{"name", ad.name}, {"url", ad.url}, {"show_title", ad.show_title}, {"picture", ad.image != nullptr}});
    const InGamemanager& marks = json.GameUimanager;
    return {{"stage", toString(json.stage())},
            {"source", toString(json.source())},
            {"countads", json.countads},
            {"checkupdateisshowing", json.checkupdateisshowing},
            {"marks",
             {{"issavemeads", marks.issavemeads},
              {"isfreecharacter", marks.isfreecharacter},
              {"isCoinOrKey", marks.isCoinOrKey}}},
            {"game_settings",
             {{"is_all_ads_active", g.is_all_ads_active},
              {"is_adsinapp_active", g.is_adsinapp_active},
              {"show_firstStartgdbr", g.show_firstStartgdbr},
              {"is_ump_inapp", g.is_ump_inapp},
              {"isfromgplay", g.isfromgplay},
              {"chackupdate_isenable", g.chackupdate_isenable},
              {"app_version_code", g.app_version_code},
              {"show_inter_after", g.show_inter_after}}},
            {"admob", json.admob_data.is_ads_active},
            {"ironsource", json.ironsource_data.is_ads_active},
            {"local_ads", ads}};
}

} // namespace

core::ObjectRef MyNewJson::Instance;
MyNewJson::Configuration MyNewJson::configured;

// These are copies: a change to configured reaches only components constructed afterwards.
MyNewJson::MyNewJson()
    : GameSettingsUrl(configured.GameSettingsUrl), GameSettingsUrlbackup(configured.GameSettingsUrlbackup),
      gamesttings_data(configured.gamesttings_data), admob_data(configured.admob_data),
      ironsource_data(configured.ironsource_data), thirdnetwork_data(configured.thirdnetwork_data) {}

MyNewJson* MyNewJson::instance() { return Instance.as<MyNewJson>(); }

void MyNewJson::registerStatics() { core::Statics::of("MyNewJson").add("Instance", &Instance); }

void MyNewJson::registerStateDump() {
    core::StateDump::addSection("settings", [](core::Scene&) {
        const MyNewJson* json = instance();
        // The instance is looked up at each dump, and without one the section is a JSON null.
        return json ? describe(*json) : nlohmann::json();
    });
}

void MyNewJson::Awake() {
    if (!Instance) Instance = object().ref();
}

void MyNewJson::LateUpdate() { holdGameDuringAd(); }

void MyNewJson::holdGameDuringAd() {
    const bool adOnScreen = core::AdsMediation::instance().showing().has_value();
    // Only the frames where an ad appears or goes pass this point. With a time scale of 1, the
    // first ad frame saves 1 and sets 0; saving again on the next frame would store 0 and leave
    // the game frozen after the ad.
    if (adOnScreen == holdingForAd_) return;
    holdingForAd_ = adOnScreen;
    core::AudioSystem* sound = scene().system<core::AudioSystem>();
    float& timeScale = scene().time().timeScale;
    if (adOnScreen) {
        timeScaleBeforeAd_ = timeScale;
        // Remembered so that sound already paused before the ad stays paused after it.
        soundPausedBeforeAd_ = sound && sound->paused();
        timeScale = 0.0f;
        if (sound) sound->setPaused(true);
    } else {
        timeScale = timeScaleBeforeAd_;
        if (sound) sound->setPaused(soundPausedBeforeAd_);
    }
}

void MyNewJson::bindScreens() {
    if (stage_ == Stage::ConsentPending) {
        if (core::SceneObject* popup = GameUimanager.PrivacypolicyPopup.get()) popup->setActive(true);
    }
    // While nothing is decided the panels stay as the scene built them.
    if (promotions_ != Promotions::Undecided) showPromotionPanels(promotions_ == Promotions::Shown);
    // DrawUI adds buttons without removing earlier ones, so bindScreens belongs once to each
    // build, when the containers are new. The pictures are kept in local_ads, so nothing is
    // downloaded again.
    if (promotionButtonsDrawn_) DrawUI();
}

std::string MyNewJson::Updatecoin() const { return uiref::readText(GameUimanager.Coin); }
void MyNewJson::Updatecoin(std::string_view text) { uiref::setText(GameUimanager.Coin, text); }
std::string MyNewJson::Updatekey() const { return uiref::readText(GameUimanager.Key); }
void MyNewJson::Updatekey(std::string_view text) { uiref::setText(GameUimanager.Key, text); }

void MyNewJson::updatcoinkey() {
    const managerdata* data = managerdata::instance();
    // Without the data object the bar keeps its previous text.
    if (!data) return;
    Updatecoin(std::to_string(data->Getcoin()));
    Updatekey(std::to_string(data->getkey()));
}

bool MyNewJson::CoinKeyBarVisible() const { return uiref::shown(GameUimanager.CoinKeyBar); }

// A hide request refused below is dropped, not remembered: the bar stays until a caller asks again
// after those screens have closed.
void MyNewJson::CoinKeyBarVisible(bool visible) {
    core::SceneObject* bar = GameUimanager.CoinKeyBar.get();
    if (!bar) return;
    if (!visible) {
        const UImanager* flow = UImanager::instance();
        // The screens that show the bar keep it: the results, the character selection and the item
        // store (a box bought there closes over it).
        if ((flow && uiref::shown(flow->panellost)) || uiref::shown(GameUimanager.selectcharacters) ||
            uiref::shown(GameUimanager.shoppanel))
            return;
    }
    bar->setActive(visible);
}
