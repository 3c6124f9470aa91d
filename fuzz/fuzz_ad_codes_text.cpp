// The ad-codes file on arbitrary bytes: split into lines and taken into the reader's nine fields.
// No field may hold a line break, and the fields must be the file's first nine lines.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "economy/WebTextFileChecker.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    WebTextFileChecker reader;
    reader.takeLines(text);
    const auto lines = WebTextFileChecker::splitLines(text);
    const std::string* fields[] = {&reader.imgLink,     &reader.appLink,           &reader.myicongo,
                                   &reader.banercode,   &reader.fulladscode,       &reader.videoadscode,
                                   &reader.myrateusbtn, &reader.mydowanloadadsapp, &reader.onoffadmob};
    for (std::size_t i = 0; i < WebTextFileChecker::kLines; ++i) {
        if (fields[i]->find_first_of("\r\n") != std::string::npos) std::abort();
        if (*fields[i] != (i < lines.size() ? lines[i] : std::string_view())) std::abort();
    }
    return 0;
}
