#pragma once
// Text the game writes out of the process: the state dump to a file or standard output ("-"), the
// per-frame trace and the messages that quote values. Whatever the game holds (a saved string
// another program wrote, a log line quoting a server) goes out as valid UTF-8, and a write that
// fails (a full disk, a closed standard output) is told, never taken for done.

#include <string>

#include <nlohmann/json.hpp>

namespace core {
class Scene;
}

namespace session {

// JSON text of `value` (indented by `indent`, or on one line); bytes that are not UTF-8 are
// replaced by U+FFFD instead of failing the whole text.
std::string jsonText(const nlohmann::json& value, int indent = -1);

// Writes the state dump; false (and the reason in `why`, if given) when the write failed.
bool writeStateDump(const std::string& target, core::Scene& scene, std::string* why = nullptr);

// Opens /dev/null, read-only, on any of standard input, output and error the process was started
// without, so that no file the game opens takes their number and a write to them fails instead
// of landing in that file.
void holdStandardStreams();

} // namespace session
