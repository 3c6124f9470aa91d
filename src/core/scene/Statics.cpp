/*
 * Keeps one process-wide list of typed pointers to variables, each paired with a copy of the value
 * found there at registration. Dumping, resetting, finding and setting all walk that list, and
 * std::visit picks the code that fits each pointer's type. The list holds addresses, not the
 * variables themselves, so a registered variable must outlive every later use of its entry.
 */
#include "core/scene/Statics.hpp"

#include <cmath>
#include <limits>

#include "core/scene/SceneObject.hpp"

namespace core {
namespace {

using Value = std::variant<bool, int, float, std::string, ObjectRef>;

struct Entry {
    std::string cls;
    std::string member;
    Statics::Location location;
    Value initial;
};

// Built on the first call, so static initialisers in other source files can register whatever
// order they run in.
std::vector<Entry>& entries() {
    static std::vector<Entry> e;
    return e;
}

Value read(const Statics::Location& loc) {
    return std::visit([](auto* p) -> Value { return *p; }, loc);
}

// The result points into the vector, so a later registration that grows it can leave the pointer
// dangling.
Entry* findEntry(std::string_view cls, std::string_view member) {
    for (auto& e : entries())
        if (e.cls == cls && e.member == member) return &e;
    return nullptr;
}

// Each type takes the JSON values that say exactly one of its values; anything else is refused
// with what it wants.
std::string assign(bool* to, const nlohmann::json& v) {
    if (!v.is_boolean()) return "a bool static takes true or false";
    *to = v.get<bool>();
    return {};
}

std::string assign(int* to, const nlohmann::json& v) {
    if (v.is_number()) {
        const double d = v.get<double>();
        // 3.0 is stored as 3, while 2.5 fails because trunc gives 2. The range is tested before
        // the cast, since converting an out-of-range double to int is undefined.
        if (d == std::trunc(d) && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) {
            *to = static_cast<int>(d);
            return {};
        }
    }
    return "an int static takes a whole number that fits an int";
}

std::string assign(float* to, const nlohmann::json& v) {
    // NAN stands in for a non-number, so the one test below refuses both; 1e39 is finite as a
    // double but exceeds the float maximum.
    const double d = v.is_number() ? v.get<double>() : NAN;
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        return "a float static takes a finite number";
    *to = static_cast<float>(d);
    return {};
}

std::string assign(std::string* to, const nlohmann::json& v) {
    if (!v.is_string()) return "a text static takes a text";
    *to = v.get<std::string>();
    return {};
}

// std::visit in set() needs an overload for every pointer type in Location.
std::string assign(ObjectRef*, const nlohmann::json&) { return "an object handle cannot be set from a value"; }

} // namespace

void Statics::addLocation(std::string_view cls, std::string_view member, Location location) {
    if (Entry* e = findEntry(cls, member)) {
        e->location = location;
        e->initial = read(location);
        return;
    }
    entries().push_back({std::string(cls), std::string(member), location, read(location)});
}

nlohmann::json Statics::dump() {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& e : entries()) {
        nlohmann::json& slot = out[e.cls][e.member];
        std::visit(
            [&slot](auto* p) {
                using T = std::remove_pointer_t<decltype(p)>;
                if constexpr (std::is_same_v<T, ObjectRef>) {
                    const SceneObject* o = p->get();
                    slot = o ? nlohmann::json(o->name()) : nlohmann::json(nullptr);
                } else {
                    slot = *p;
                }
            },
            e.location);
    }
    return out;
}

void Statics::resetAll() {
    for (auto& e : entries()) {
        // std::get cannot mismatch here, because addLocation always fills initial by reading the
        // same location.
        std::visit(
            [&e](auto* p) {
                using T = std::remove_pointer_t<decltype(p)>;
                *p = std::get<T>(e.initial);
            },
            e.location);
    }
}

const Statics::Location* Statics::find(std::string_view cls, std::string_view member) {
    const Entry* e = findEntry(cls, member);
    return e ? &e->location : nullptr;
}

std::string Statics::set(std::string_view cls, std::string_view member, const nlohmann::json& value) {
    const Entry* e = findEntry(cls, member);
    if (!e) return "no static " + std::string(cls) + "." + std::string(member) + " is registered";
    // Each assign overload checks before it writes, so a refused value leaves the variable
    // unchanged.
    return std::visit([&value](auto* p) { return assign(p, value); }, e->location);
}

} // namespace core
