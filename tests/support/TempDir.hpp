#pragma once
// A fresh folder under the test temp folder, removed with everything in it at the end of the test.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace testsupport {

class TempDir {
public:
    // Under `base` (the test temp folder by default).
    explicit TempDir(const std::filesystem::path& base = ::testing::TempDir()) {
        std::string pattern = (base / "railyard-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace testsupport
