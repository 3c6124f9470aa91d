#pragma once
// The settings file: a JSON object whose one member "app_data" holds the general switches
// ("game_settings", GameSettings), the promotional entries ("local_ads", LocalAds) and the ad
// networks' settings ("ads_settings", AdsSettings). The game applies them one after the other, so
// each is read on its own from this record. A document without "app_data" is not a settings file
// (an error page that happens to be JSON): reading it fails rather than clearing every setting.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/services/JsonRecord.hpp"
#include "economy/GameSettings.hpp"
#include "economy/LocalAds.hpp"

struct Appdata {
    static constexpr const char* kMember = "app_data";

    // The "app_data" record of a settings document; throws core::JsonRecordError without one.
    static core::JsonRecord of(const nlohmann::json& document) {
        const core::JsonRecord file(document, "");
        const auto member = document.find(kMember);
        if (member == document.end() || member->is_null())
            throw core::JsonRecordError(std::string(kMember) + ": absent");
        return file.record(kMember);
    }
    static GameSettings game_settings(const core::JsonRecord& appData) {
        GameSettings settings;
        appData.member("game_settings", settings);
        return settings;
    }
    static std::vector<LocalAds> local_ads(const core::JsonRecord& appData) {
        std::vector<LocalAds> ads;
        appData.member("local_ads", ads);
        return ads;
    }
};
