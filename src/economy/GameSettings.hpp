#pragma once
// The general switches of the remote settings file (member "game_settings"), in the file's order.

#include <string>

#include "core/services/JsonRecord.hpp"

struct GameSettings {
    bool chackupdate_isenable = false; // the update check runs
    int app_version_code = 0;          // the newest release; greater than this build offers an update
    std::string more_apps_link;        // carried, not used
    std::string app_privacy_policy;    // the privacy popup's text
    std::string privacy_policy_link;   // opened from the privacy popup
    bool is_all_ads_active = false;    // the ads component starts only when set
    bool is_adsinapp_active = false;   // the promotional entries (local ads) show
    bool is_ump_inapp = false;         // the first ad network may ask for consent with its own form
    bool show_firstStartgdbr = false;  // the game asks for consent with its privacy popup first
    std::string update_message;        // the update popup's text
    int notificationcounthoure = 0;    // carried, not used
    bool isfromgplay = false;          // the first ad network only for installs from the store app
    std::string adorder_txt;           // the mediation order document, itself JSON text
    int show_inter_after = 0;          // every n-th interstitial request shows one; 0 means 3
    std::string ad_codes_link;         // the menu's ad-codes file (the game's own member)

    void readFields(const core::JsonRecord& r) {
        r.member("chackupdate_isenable", chackupdate_isenable);
        r.member("app_version_code", app_version_code);
        r.member("more_apps_link", more_apps_link);
        r.member("app_privacy_policy", app_privacy_policy);
        r.member("privacy_policy_link", privacy_policy_link);
        r.member("is_all_ads_active", is_all_ads_active);
        r.member("is_adsinapp_active", is_adsinapp_active);
        r.member("is_ump_inapp", is_ump_inapp);
        r.member("show_firstStartgdbr", show_firstStartgdbr);
        r.member("update_message", update_message);
        r.member("notificationcounthoure", notificationcounthoure);
        r.member("isfromgplay", isfromgplay);
        r.member("adorder_txt", adorder_txt);
        r.member("show_inter_after", show_inter_after);
        r.member("ad_codes_link", ad_codes_link);
    }
};
