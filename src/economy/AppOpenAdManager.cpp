/*
 * Holds one app-open ad of the first network, shows it on a return to the foreground if it is
 * still usable, and replaces it afterwards. LoadAppOpenAd drops the held ad and requests another;
 * the answer reaches hold, which sets the expiry and wires the events, and closing or failing to
 * open leads back to LoadAppOpenAd. The callbacks that need the manager carry an ObjectRef and
 * look it up when they run, since it may be gone by then.
 */
#include "economy/AppOpenAdManager.hpp"

#include <string>

#include "core/base/Log.hpp"
#include "core/scene/SceneObject.hpp"
#include "core/scene/Statics.hpp"
#include "core/services/ads/AdsMediation.hpp"
#include "economy/MyNewJson.hpp"

core::ObjectRef AppOpenAdManager::Instance;
std::function<AppOpenAdManager::Clock::time_point()> AppOpenAdManager::now = [] { return Clock::now(); };

namespace {

// The live manager a network's answer or an ad's event is meant for; none once it is gone.
AppOpenAdManager* managerOf(const core::ObjectRef& ref) {
    core::SceneObject* o = ref.get();
    return o ? o->get<AppOpenAdManager>() : nullptr;
}

} // namespace

AppOpenAdManager* AppOpenAdManager::instance() { return Instance.as<AppOpenAdManager>(); }

void AppOpenAdManager::registerStatics() { core::Statics::of("AppOpenAdManager").add("Instance", &Instance); }

void AppOpenAdManager::Awake() {
    // The first manager to awake keeps the slot; a later one leaves it as it is.
    if (!Instance) Instance = object().ref();
}

void AppOpenAdManager::OnDestroy() {
    // Only the registered manager clears the slot, so destroying another one leaves the registered
    // one reachable.
    if (instance() == this) Instance = {};
    if (_appOpenAd) _appOpenAd->destroy();
}

void AppOpenAdManager::OnApplicationPause(bool paused) {
    if (!paused && IsAdAvailable()) ShowAppOpenAd();
}

void AppOpenAdManager::LoadAppOpenAd() {
    if (_appOpenAd) {
        _appOpenAd->destroy();
        _appOpenAd.reset();
    }
    core::AdNetwork* network = core::AdsMediation::instance().network(core::kFirstAdNetwork);
    const MyNewJson* json = MyNewJson::instance();
    if (!network || !json) {
        core::Log::error("app open ad failed to load an ad with error : the first network does not take part");
        return;
    }
    network->loadAppOpenAd(json->admob_data.app_ads_openad,
                           [self = object().ref()](std::unique_ptr<core::AppOpenAd> ad, const std::string& error) {
                               AppOpenAdManager* manager = managerOf(self);
                               // A missing ad counts as a failure even when the error text is
                               // empty.
                               if (!ad || !error.empty()) {
                                   core::Log::error("app open ad failed to load an ad with error : " + error);
                                   return;
                               }
                               // With the manager gone the ad is simply released, because the
                               // callback's unique_ptr still owns it.
                               if (manager) manager->hold(std::move(ad));
                           });
}

void AppOpenAdManager::hold(std::unique_ptr<core::AppOpenAd> ad) {
    // An ad received at 10:00 expires at 14:00, and as IsAdAvailable compares with a strict
    // less-than, it is already unavailable at 14:00 sharp.
    _expireTime = now() + TIMEOUT;
    _appOpenAd = std::move(ad);
    const core::ObjectRef self = object().ref();
    core::AppOpenAd::Events& events = _appOpenAd->events;
    events.closed = [self] {
        core::Log::info("App open ad full screen content closed.");
        if (AppOpenAdManager* manager = managerOf(self)) manager->LoadAppOpenAd();
    };
    events.failedToOpen = [self](const std::string& error) {
        core::Log::error("App open ad failed to open full screen content with error : " + error);
        if (AppOpenAdManager* manager = managerOf(self)) manager->LoadAppOpenAd();
    };
    events.paid = [](long long value, const std::string& currency) {
        core::Log::info("App open ad paid " + std::to_string(value) + " " + currency + ".");
    };
    events.impression = [] { core::Log::info("App open ad recorded an impression."); };
    events.clicked = [] { core::Log::info("App open ad was clicked."); };
    events.opened = [] { core::Log::info("App open ad full screen content opened."); };
}

bool AppOpenAdManager::IsAdAvailable() const { return _appOpenAd && _appOpenAd->canShow() && now() < _expireTime; }

// Looks only at canShow; the expiry is checked by OnApplicationPause, which asks IsAdAvailable
// first.
void AppOpenAdManager::ShowAppOpenAd() {
    if (_appOpenAd && _appOpenAd->canShow()) {
        _appOpenAd->show();
    } else {
        core::Log::info("App open ad is not ready yet.");
    }
}
