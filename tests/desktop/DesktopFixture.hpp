#pragma once
// An offscreen window (SDL's offscreen driver on Mesa's software renderer: no display, no GPU)
// showing a scene with the engine's systems, driven a frame at a time as the window's loop does.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "core/engine/EngineSystems.hpp"
#include "core/scene/Scene.hpp"
#include "desktop/Frontend.hpp"

namespace desktoptest {

inline constexpr float kFrame = 1.0f / 60.0f;

class OffscreenWindow : public ::testing::Test {
protected:
    // Opens the window (keeping what it can make again in `cacheFolder`, or nowhere); false when it
    // cannot.
    bool open(int width = 540, int height = 960, bool gles = false, const std::filesystem::path& cacheFolder = {}) {
        desktop::FrontendSettings settings = desktop::FrontendSettings::unseen(width, height);
        settings.window.gles = gles;
        settings.cacheFolder = cacheFolder;
        frontend_.reset();
        frontend_ = desktop::Frontend::open(settings, error_);
        if (!frontend_) return false;
        if (!scene_) {
            scene_ = std::make_unique<core::Scene>(1);
            core::installEngineSystems(*scene_);
        }
        frontend_->attach(*scene_);
        return true;
    }
    void TearDown() override {
        frontend_.reset();
        scene_.reset();
    }

    core::Scene& scene() { return *scene_; }
    desktop::Frontend& frontend() { return *frontend_; }
    const std::string& error() const { return error_; }

    // One frame as the window's loop runs it: events, input, tick, render.
    void frame() {
        step();
        EXPECT_TRUE(frontend_->render(*scene_)) << frontend_->error();
    }
    // The same without drawing, for tests of what the game reads.
    void step() {
        frontend_->handleEvents(*scene_);
        frontend_->feed(*scene_);
        scene_->tick(kFrame);
    }
    desktop::Pixels render() {
        frame();
        return frontend_->readPixels();
    }

    template <class Make> void build(Make&& make) { scene_->build(make); }

private:
    std::unique_ptr<desktop::Frontend> frontend_;
    std::unique_ptr<core::Scene> scene_;
    std::string error_;
};

// The pixel's colour in 0..1.
inline core::Colour colourAt(const desktop::Pixels& p, int x, int y) {
    const std::uint8_t* c = p.at(x, y);
    return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
}

inline bool near(const core::Colour& a, const core::Colour& b, float tolerance = 0.04f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

} // namespace desktoptest
