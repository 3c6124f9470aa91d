#pragma once
// The registry of game-class statics (name -> location). The state dump reads every registered
// static; tests reset them to the values they had when registered. Statics that refer to objects
// are ObjectRefs, which read as absent once their object is gone.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/scene/ObjectRef.hpp"

namespace core {

class Statics {
public:
    using Location = std::variant<bool*, int*, float*, std::string*, ObjectRef*>;

    // Registers cls.member; registering the same name again replaces the location.
    template <class T> static void add(std::string_view cls, std::string_view member, T* location) {
        addLocation(cls, member, Location(location));
    }
    // Every registered static as { class: { member: value } }; an ObjectRef shows its object's
    // name, or null when absent.
    static nlohmann::json dump();
    // Restores every registered static to its value at registration.
    static void resetAll();
    static bool has(std::string_view cls, std::string_view member);

private:
    static void addLocation(std::string_view cls, std::string_view member, Location location);
};

} // namespace core
