#include "core/scene/TagIds.hpp"

#include <string>
#include <unordered_map>

namespace core {
namespace {

// Looked up by a view of the text, so asking for a known tag copies nothing.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

} // namespace

std::uint32_t TagIds::of(std::string_view tag) {
    static std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> numbers;
    const auto known = numbers.find(tag);
    if (known != numbers.end()) return known->second;
    const auto number = static_cast<std::uint32_t>(numbers.size());
    numbers.emplace(std::string(tag), number);
    return number;
}

} // namespace core
