// The remote settings file on arbitrary text, applied as the game applies a download: its four
// steps in order (game settings, local ads, the two networks). Whatever the text, nothing crashes,
// and a text that applies no step leaves every setting as it was configured.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "economy/MyNewJson.hpp"

namespace {

// Configured values a file would change.
MyNewJson::Configuration configured() {
    MyNewJson::Configuration c;
    c.gamesttings_data.show_inter_after = 7;
    c.gamesttings_data.update_message = "configured";
    c.admob_data.app_ads_id = "first";
    c.ironsource_data.app_ads_id = "second";
    return c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool once = [] {
        MyNewJson::configured = configured();
        return true;
    }();
    (void)once;
    MyNewJson json;
    const std::size_t applied = json.applySettings(std::string_view(reinterpret_cast<const char*>(data), size));
    if (applied > MyNewJson::kSettingsSteps) __builtin_trap();
    if (applied == 0) {
        const MyNewJson::Configuration& c = MyNewJson::configured;
        if (json.gamesttings_data.show_inter_after != c.gamesttings_data.show_inter_after ||
            json.gamesttings_data.update_message != c.gamesttings_data.update_message || !json.local_ads.empty())
            __builtin_trap();
    }
    // The networks are the last steps: the second is taken only with the first.
    if (applied < 3 && json.admob_data.app_ads_id != "first") __builtin_trap();
    if (applied < 4 && json.ironsource_data.app_ads_id != "second") __builtin_trap();
    return 0;
}
