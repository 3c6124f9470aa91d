/*
 * Turns a scene's state into indented JSON text with a closing newline and delivers it whole to
 * the chosen target, replacing an existing file.
 */
#include "app/DumpOutput.hpp"

#include <cstdio>
#include <fstream>

#include "core/scene/StateDump.hpp"

namespace app {

bool writeStateDump(const std::string& target, core::Scene& scene) {
    const std::string text = core::StateDump::build(scene).dump(2) + "\n";
    if (target == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        return true;
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

} // namespace app
