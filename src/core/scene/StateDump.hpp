#pragma once
// The state dump: one JSON object that scripts, tests and --dump-state read.
//   frame, time, timeScale, statics, camera, ui, counts, log  (from the engine layer)
//   runner, chaser, saved, ...                          (sections the game registers)
// Paths in scripts ("runner.position.x", "ui.btnplay.active") are dot paths into it.

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/base/Math.hpp"

namespace core {

class Scene;

class StateDump {
public:
    using Section = std::function<nlohmann::json(Scene&)>;

    // Adds (or replaces) a named top-level section.
    static void addSection(std::string_view name, Section section);
    static void removeSection(std::string_view name);
    static nlohmann::json build(Scene& scene);
    // The part of the dump that `path` reads: its top-level entry alone, in which lookup() finds
    // what it would find in the whole dump, for a fraction of the making (a script's wait-until
    // reads one value a frame).
    static nlohmann::json buildFor(Scene& scene, std::string_view path);

    // Looks up a dot path ("runner.position.x", "counts.coin"); array elements by index
    // ("runner.position.0") or, for three-element positions, by x / y / z. Null if absent.
    static const nlohmann::json* lookup(const nlohmann::json& dump, std::string_view path);

    // A position, rotation or velocity as sections write it: [x, y, z].
    static nlohmann::json vector(const Vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }

private:
    // Every top-level entry, or only the one named `only` (empty: all).
    static nlohmann::json entries(Scene& scene, std::string_view only);
};

} // namespace core
