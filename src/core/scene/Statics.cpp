#include "core/scene/Statics.hpp"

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

std::vector<Entry>& entries() {
    static std::vector<Entry> e;
    return e;
}

Value read(const Statics::Location& loc) {
    return std::visit([](auto* p) -> Value { return *p; }, loc);
}

} // namespace

void Statics::addLocation(std::string_view cls, std::string_view member, Location location) {
    for (auto& e : entries()) {
        if (e.cls == cls && e.member == member) {
            e.location = location;
            e.initial = read(location);
            return;
        }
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
        std::visit(
            [&e](auto* p) {
                using T = std::remove_pointer_t<decltype(p)>;
                *p = std::get<T>(e.initial);
            },
            e.location);
    }
}

bool Statics::has(std::string_view cls, std::string_view member) {
    for (const auto& e : entries())
        if (e.cls == cls && e.member == member) return true;
    return false;
}

} // namespace core
