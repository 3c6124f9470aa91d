#pragma once
// The settings of one ad network: its application key, the identifiers of its ad units, and its
// switches, for the network as a whole and per kind of ad, in the file's order.

#include <string>

#include "core/services/JsonRecord.hpp"

struct Networksdata {
    std::string app_ads_id;     // the network's application key
    std::string app_ads_banner; // ad unit identifiers, one per kind
    std::string app_ads_interstital;
    std::string app_ads_rewordsvideo;
    std::string app_ads_rewordsinter;
    std::string app_ads_openad;
    bool is_ads_active = false; // the network takes part at all
    bool is_banner_active = false;
    bool is_interstital_active = false;
    bool is_rewordsvideo_active = false;
    bool is_rewordsinter_active = false;
    bool is_openad_active = false;

    void readFields(const core::JsonRecord& r) {
        r.member("app_ads_id", app_ads_id);
        r.member("app_ads_banner", app_ads_banner);
        r.member("app_ads_interstital", app_ads_interstital);
        r.member("app_ads_rewordsvideo", app_ads_rewordsvideo);
        r.member("app_ads_rewordsinter", app_ads_rewordsinter);
        r.member("app_ads_openad", app_ads_openad);
        r.member("is_ads_active", is_ads_active);
        r.member("is_banner_active", is_banner_active);
        r.member("is_interstital_active", is_interstital_active);
        r.member("is_rewordsvideo_active", is_rewordsvideo_active);
        r.member("is_rewordsinter_active", is_rewordsinter_active);
        r.member("is_openad_active", is_openad_active);
    }
};
