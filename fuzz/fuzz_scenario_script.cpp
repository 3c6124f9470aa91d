// The scenario script reader on arbitrary text: any file a tester hands to --script.

#include <cstddef>
#include <cstdint>
#include <string>

#include "session/ScenarioScript.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    session::ScenarioScript::parse(text, "fuzz.script", error);
    return 0;
}
