// The mediation order document on arbitrary text, as the ads component reads the settings'
// "adorder_txt": nothing crashes, and an order that reads has a known mode for every kind and one
// entry per listed network for every kind.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/services/ads/AdsMediation.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<core::MediationOrder> order = core::AdsMediation::parseOrder(text);
    if (order) {
        const std::size_t listed = order->entries[0].size();
        for (std::size_t k = 0; k < core::kAdKindCount; ++k) {
            if (order->modes[k] != core::MediationMode::ByOrder && order->modes[k] != core::MediationMode::ByPercentage)
                __builtin_trap();
            if (order->entries[k].size() != listed) __builtin_trap();
        }
    }
    return 0;
}
