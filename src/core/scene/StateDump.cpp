/*
 * Builds the JSON snapshot of a scene and reads values out of it by dot path. Built-in entries
 * come from the scene, the statics registry, the active camera and the log; the others come from
 * callbacks kept in one process-wide list. build() and buildFor() share entries(), which skips the
 * work for names not asked for. lookup() then walks a finished dump and runs no callback.
 */
#include "core/scene/StateDump.hpp"

#include <charconv>
#include <map>
#include <vector>

#include "core/base/Log.hpp"
#include "core/scene/Camera.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/Statics.hpp"

namespace core {
namespace {

constexpr std::size_t kDumpLogLines = 20;

std::vector<std::pair<std::string, StateDump::Section>>& sections() {
    // Created on first use, so a section can be registered even while other statics are still
    // being initialised.
    static std::vector<std::pair<std::string, StateDump::Section>> s;
    return s;
}

nlohmann::json tagCounts(Scene& scene) {
    std::map<std::string, int> counts;
    scene.forEachObject([&](SceneObject& o) {
        if (o.activeInHierarchy() && o.tag() != "Untagged") ++counts[o.tag()];
    });
    return counts;
}

// The camera the scene is seen through (null when there is none): where it stands and looks
// (world position, rotation in degrees) and its lens.
nlohmann::json cameraSection(const Scene& scene) {
    const Camera* camera = Camera::active(scene);
    if (!camera) return nullptr;
    return {{"name", camera->object().name()},
            {"position", StateDump::vector(camera->object().position())},
            {"rotation", StateDump::vector(camera->object().eulerAngles())},
            {"fieldOfView", camera->fieldOfView},
            {"farClip", camera->farClip},
            {"orthographic", camera->orthographic}};
}

} // namespace

void StateDump::addSection(std::string_view name, Section section) {
    for (auto& [n, s] : sections()) {
        if (n == name) {
            // Replaced in place, so names stay unique and the section keeps its turn in the order
            // of building.
            s = std::move(section);
            return;
        }
    }
    sections().emplace_back(std::string(name), std::move(section));
}

void StateDump::removeSection(std::string_view name) {
    std::erase_if(sections(), [&](const auto& entry) { return entry.first == name; });
}

nlohmann::json StateDump::build(Scene& scene) { return entries(scene, {}); }

nlohmann::json StateDump::buildFor(Scene& scene, std::string_view path) {
    // "runner.position.x" gives "runner"; without a dot, find() returns npos and substr() takes
    // the whole path.
    const std::string_view first = path.substr(0, path.find('.'));
    return first.empty() ? build(scene) : entries(scene, first);
}

nlohmann::json StateDump::entries(Scene& scene, std::string_view only) {
    const auto wanted = [only](std::string_view name) { return only.empty() || only == name; };
    nlohmann::json dump = nlohmann::json::object();
    if (wanted("frame")) dump["frame"] = scene.time().frame;
    if (wanted("time")) dump["time"] = scene.time().time;
    if (wanted("timeScale")) dump["timeScale"] = scene.time().timeScale;
    if (wanted("statics")) dump["statics"] = Statics::dump();
    if (wanted("camera")) dump["camera"] = cameraSection(scene);
    // Runs after the entries above and before counts and log: a section named "time" replaces the
    // built-in value, while one named "log" is itself replaced.
    for (const auto& [name, section] : sections())
        if (wanted(name)) dump[name] = section(scene);
    if (wanted("counts")) dump["counts"] = tagCounts(scene);
    if (wanted("log")) dump["log"] = Log::lastLines(kDumpLogLines);
    return dump;
}

// The result points into `dump` and is valid only as long as that is. An empty path gives the
// whole dump, and a key that contains a dot cannot be reached.
const nlohmann::json* StateDump::lookup(const nlohmann::json& dump, std::string_view path) {
    const nlohmann::json* at = &dump;
    while (!path.empty()) {
        const std::size_t dot = path.find('.');
        const std::string_view part = path.substr(0, dot);
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
        if (at->is_object()) {
            auto it = at->find(std::string(part));
            if (it == at->end()) return nullptr;
            at = &*it;
        } else if (at->is_array()) {
            std::size_t index = 0;
            // The letter becomes an offset from 'x', so "y" reads index 1. In arrays of another
            // length a letter falls through to the number parser and is refused.
            if (at->size() == 3 && part.size() == 1 && part[0] >= 'x' && part[0] <= 'z') {
                index = static_cast<std::size_t>(part[0] - 'x');
            } else {
                const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
                // The whole part must be digits: "1a" stops early at 'a', and an empty part, as in
                // "a..b", yields an error.
                if (ec != std::errc() || end != part.data() + part.size()) return nullptr;
            }
            if (index >= at->size()) return nullptr;
            at = &(*at)[index];
        } else {
            // A number, text, bool or null has nothing below it, so a path that goes on finds
            // nothing.
            return nullptr;
        }
    }
    return at;
}

} // namespace core
