#pragma once
// Every tag the scene uses, numbered as it is first used, so that what looks for tags many times a
// step (a zone among the colliders it spans) compares numbers, not text. A tag keeps its number
// for the life of the process.

#include <cstdint>
#include <string_view>

namespace core {

class TagIds {
public:
    // The number of a tag, given to it the first time it is asked for.
    static std::uint32_t of(std::string_view tag);
};

} // namespace core
