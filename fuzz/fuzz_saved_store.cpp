// The saved store opened on arbitrary bytes: whatever a damaged disk, another program or a hostile
// tester leaves as save.db (and, after the marker line, as its journal). Opening never fails, and
// the store it gives reads and writes.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/services/SavedStore.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kJournalMarker = "\n--journal--\n";

const fs::path& folder() {
    static const fs::path path = [] {
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        return base / ("railyard-fuzz-store-" + std::to_string(::getpid()));
    }();
    return path;
}

void writeFile(const fs::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::error_code ec;
    fs::remove_all(folder(), ec);
    fs::create_directories(folder(), ec);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t marker = input.find(kJournalMarker);
    writeFile(folder() / core::SavedStore::kFileName, input.substr(0, marker));
    if (marker != std::string_view::npos)
        writeFile(folder() / "save.db-wal", input.substr(marker + kJournalMarker.size()));
    {
        auto store = core::SavedStore::open(folder());
        const nlohmann::json values = store->dumpAll();
        for (const auto& [key, value] : values.items()) {
            if (value.is_string() && store->getString(key) != value.get<std::string>()) __builtin_trap();
        }
        if (!store->setInt("coin", 7) || store->getInt("coin") != 7) __builtin_trap();
        (void)store->setString("nowcharacter", "nvgirl");
    }
    return 0;
}
