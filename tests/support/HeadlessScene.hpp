#pragma once
// The whole game as the headless front end sets it up (the scene "mainlv" from a first start in a
// fresh data folder, offline, on a phone's 1080 x 1920 screen, 60 frames a second), for the
// benchmarks and the soak that play it in one process. Each one starts from the statics and the
// gravity a fresh process has; the data folder goes with it.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/GameStart.hpp"
#include "core/scene/Scene.hpp"
#include "core/services/HttpClient.hpp"
#include "core/services/SavedStore.hpp"
#include "support/ScriptedPlatform.hpp"

namespace testsupport {

class HeadlessScene {
public:
    static constexpr int kFps = 60;
    static constexpr float kFrame = 1.0f / kFps;

    explicit HeadlessScene(std::uint64_t seed = 7) : scene_(std::make_unique<core::Scene>(seed)) {
        std::string pattern = (std::filesystem::temp_directory_path() / "railyard-play-XXXXXX").string();
        if (::mkdtemp(pattern.data())) data_ = pattern;
        core::SavedStore::openInstance(data_);
        installScriptedPlatform();
        core::HttpClient::instance().setOffline(true);
        content::startGame(*scene_, {.fps = kFps});
    }
    ~HeadlessScene() {
        scene_.reset();
        core::SavedStore::closeInstance();
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
    }
    HeadlessScene(const HeadlessScene&) = delete;
    HeadlessScene& operator=(const HeadlessScene&) = delete;

    core::Scene& scene() { return *scene_; }
    void tick() { scene_->tick(kFrame); }

private:
    std::filesystem::path data_;
    std::unique_ptr<core::Scene> scene_;
};

} // namespace testsupport
