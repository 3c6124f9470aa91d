#pragma once
// Starts the ads component from the remote settings: which networks take part (the first one only
// for installs from the store app when the settings ask for that), their application keys, ad
// units and switches, the first network's own consent form, the kinds each loads in its order, the
// child-directed flag in the form each network reads, and the mediation order document. Once the
// first network is ready, the app-open ad loads when its switch is on.

#include <map>

#include "core/services/ads/AdNetwork.hpp"

class MyNewJson;

class AdNetworkSetup {
public:
    // The store app whose installs the first network may be limited to.
    static constexpr const char* kStoreInstaller = "com.android.vending";

    // Per network number, what the settings give each network (the first one's taking part
    // already decided by the installer rule).
    static std::map<int, core::AdNetworkSettings> networkSettings(const MyNewJson& json, const std::string& installer,
                                                                  bool childDirected);
    // Starts the process-wide ads component (once: later calls do nothing).
    static void start(const MyNewJson& json);
};
