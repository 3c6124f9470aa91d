#include "render/GameScreen.hpp"

#include "core/base/Log.hpp"
#include "core/scene/Scene.hpp"
#include "render/GlFunctions.hpp"

namespace render {
namespace {

// The overlay's frame figures are smoothed over about half a second at 60 frames a second.
constexpr float kSmoothing = 1.0f / 30.0f;

} // namespace

GameScreen::GameScreen(const ProgramSetup& programs, FontAtlas& font, CacheFolder& kept)
    : programs_(programs), scene_(std::make_unique<SceneRenderer>(programs, kept)),
      widgets_(std::make_unique<WidgetRenderer>(programs, font)), error_(widgets_->error()) {}

GameScreen::~GameScreen() = default;

void GameScreen::fit(int drawableWidth, int drawableHeight) {
    drawableWidth_ = drawableWidth;
    drawableHeight_ = drawableHeight;
    viewport_ = letterbox(drawableWidth, drawableHeight);
}

bool GameScreen::draw(core::Scene& scene) {
    const int w = drawableWidth_, h = drawableHeight_;
    // one clear where the view fills the area (to the haze the sky rises from), bars around the
    // view where it does not
    const bool bars = viewport_.width < w || viewport_.height < h;
    const core::Colour& first = bars ? kBars : SceneRenderer::kHaze;
    gl::Viewport(0, 0, w, h);
    gl::ClearColor(first.r, first.g, first.b, 1.0f);
    const bool shown = viewport_.width > 0 && viewport_.height > 0;
    // a screen that hides the whole view spares drawing the view, and clearing its depth (which
    // only the view reads)
    const bool covered = shown && widgets_->findCover(scene, viewport_);
    gl::Clear(covered ? GL_COLOR_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!shown) return true;
    gl::Viewport(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
    if (bars && !covered) clearViewport(viewport_, SceneRenderer::kHaze);
    figures_.sceneDrawCalls = scene_->draw(scene, viewport_, !covered);
    if (!scene_->error().empty()) {
        error_ = scene_->error();
        return false;
    }
    figures_.looksDrawn = scene_->modelsDrawn();
    figures_.trianglesDrawn = scene_->trianglesDrawn();
    figures_.widgetDrawCalls = widgets_->draw(scene, viewport_);
    figures_.sceneDrawCalls += scene_->drawOverScreens();
    if (overlayOn_ && !overlayReady()) overlayOn_ = false;
    if (overlayOn_) {
        const auto& view = scene_->lastView();
        overlay_->draw(scene, view ? &*view : nullptr, viewport_, *widgets_, figures_);
    }
    return true;
}

void GameScreen::endFrame(float seconds) {
    averageFrame_ = averageFrame_ == 0.0f ? seconds : averageFrame_ + (seconds - averageFrame_) * kSmoothing;
    figures_.frameMilliseconds = averageFrame_ * 1000.0f;
    figures_.fps = averageFrame_ > 0.0f ? 1.0f / averageFrame_ : 0.0f;
}

// The overlay's program is built the first time it is shown: most sessions never show it, and
// each program costs start-up time and memory in the software renderer.
bool GameScreen::overlayReady() {
    if (!overlay_) {
        overlay_ = std::make_unique<Overlay>(programs_);
        if (!overlay_->ready()) core::Log::error("the overlay cannot be shown: " + overlay_->error());
    }
    return overlay_->ready();
}

} // namespace render
