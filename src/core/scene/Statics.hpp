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

    // Registers one class's statics: `core::Statics::of("Door").add("open", &open)...`.
    // Registering the same name again replaces the location.
    class ClassStatics {
    public:
        template <class T> ClassStatics& add(std::string_view member, T* location) {
            addLocation(cls_, member, Location(location));
            return *this;
        }

    private:
        friend class Statics;
        explicit ClassStatics(std::string_view cls) : cls_(cls) {}
        std::string_view cls_;
    };
    static ClassStatics of(std::string_view cls) { return ClassStatics(cls); }
    // Every registered static as { class: { member: value } }; an ObjectRef shows its object's
    // name, or null when absent.
    static nlohmann::json dump();
    // Restores every registered static to its value at registration.
    static void resetAll();
    // Where one static lives (nullptr when none is registered under the name): reads one value
    // without building the dump.
    static const Location* find(std::string_view cls, std::string_view member);
    // Sets one static from a JSON value, for a test's or a script's set-up: a bool from true or
    // false, an int from a whole number within its range, a float from any finite number, a text
    // from a text. An object handle cannot be written this way. Returns why it was refused, or
    // empty when the static now holds the value.
    [[nodiscard]] static std::string set(std::string_view cls, std::string_view member, const nlohmann::json& value);

private:
    static void addLocation(std::string_view cls, std::string_view member, Location location);
};

} // namespace core
