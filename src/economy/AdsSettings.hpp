#pragma once
// The file's list "ads_settings" of the ad networks' settings. Element 0 carries the first network
// (member "admob"), element 1 the second (member "ironsource"); each element is read for its own
// network alone, so whatever else an element or the list holds is ignored. A list too short for
// an element fails that read.

#include <cstddef>

#include "core/services/JsonRecord.hpp"
#include "economy/Networksdata.hpp"

struct AdsSettings {
    static constexpr const char* kList = "ads_settings";
    static constexpr std::size_t kFirstNetworkElement = 0;
    static constexpr std::size_t kSecondNetworkElement = 1;

    // `appData`: the file's "app_data" record.
    static Networksdata admob(const core::JsonRecord& appData) { return read(appData, kFirstNetworkElement, "admob"); }
    static Networksdata ironsource(const core::JsonRecord& appData) {
        return read(appData, kSecondNetworkElement, "ironsource");
    }

private:
    static Networksdata read(const core::JsonRecord& appData, std::size_t element, const char* member) {
        Networksdata network;
        appData.element(kList, element).member(member, network);
        return network;
    }
};
