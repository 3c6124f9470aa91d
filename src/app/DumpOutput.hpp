#pragma once
// Writes the state dump to a file, or to standard output for "-" (the --dump-state option and the
// scripts' dump command).

#include <string>

namespace core {
class Scene;
}

namespace app {

// False when the file cannot be written.
bool writeStateDump(const std::string& target, core::Scene& scene);

} // namespace app
