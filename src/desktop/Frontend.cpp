#include "desktop/Frontend.hpp"

#include <future>

#include "core/base/Log.hpp"
#include "core/scene/Scene.hpp"
#include "render/GlFunctions.hpp"

namespace desktop {
namespace {

// The overlay's frame figures are smoothed over about half a second at 60 frames a second.
constexpr float kSmoothing = 1.0f / 30.0f;

} // namespace

std::unique_ptr<Frontend> Frontend::open(const FrontendSettings& settings, std::string& error,
                                         const std::function<void()>& alongside) {
    std::future<void> work;
    if (alongside) work = std::async(std::launch::async, alongside);
    std::unique_ptr<Frontend> f(new Frontend());
    const bool viewed = f->openView(settings, error);
    // while the session may still be building: what the driver makes at the widgets' first draw
    if (viewed) f->widgets_->prime(render::letterbox(f->window_->drawableWidth(), f->window_->drawableHeight()));
    if (work.valid()) work.get();
    if (!viewed) return nullptr;
    f->tellWhatCannotBeKept();
    f->sound_ = std::make_unique<SoundDevice>(!settings.sound);
    return f;
}

bool Frontend::openView(const FrontendSettings& settings, std::string& error) {
    cache_ = render::CacheFolder(settings.cacheFolder);
    // the font is read and the screens' letters baked (or the kept atlas of them read) while the
    // window opens: the atlas touches no OpenGL until it is drawn, and baking a letter takes a
    // third of a millisecond
    std::string fontError;
    std::string keptName; // left empty when nothing is kept, or the kept atlas was taken back
    auto font = std::async(std::launch::async, [this, &fontError, &keptName] {
        std::unique_ptr<render::FontAtlas> atlas = render::FontAtlas::load(fontError);
        if (!atlas) return atlas;
        if (cache_.on()) keptName = atlas->keptName();
        const std::optional<std::string> kept = cache_.read(keptName);
        if (kept && atlas->restore(*kept)) {
            keptName.clear();
        } else {
            atlas->bake(render::FontAtlas::commonLetters());
        }
        return atlas;
    });
    window_ = Window::open(settings.window, error);
    font_ = font.get();
    if (!font_) {
        error = fontError;
        return false;
    }
    if (!keptName.empty()) cache_.write(keptName, font_->kept());
    if (!window_) return false;
    programCache_ = std::make_unique<render::ProgramCache>(cache_);
    programs_ = render::ProgramSetup{window_->dialect(), programCache_.get()};
    scene_ = std::make_unique<render::SceneRenderer>(programs_);
    widgets_ = std::make_unique<render::WidgetRenderer>(programs_, *font_);
    error = widgets_->error();
    return error.empty();
}

// Only once `alongside` is done: the log is the main thread's.
void Frontend::tellWhatCannotBeKept() {
    const std::string failure = cache_.takeFailure();
    if (!failure.empty())
        core::Log::warning("nothing can be kept in " + cache_.folder().string() + " (" + failure +
                           "): each start makes the text atlas and the programs afresh");
}

Frontend::~Frontend() = default;

void Frontend::attach(core::Scene& scene) {
    sound_->attach(scene);
    fitToWindow(scene);
}

void Frontend::fitToWindow(core::Scene& scene) {
    const int w = window_->drawableWidth(), h = window_->drawableHeight();
    viewport_ = render::letterbox(w, h);
    controls_.setGeometry(window_->pointWidth(), window_->pointHeight(), w, h, viewport_);
    scene.input().setScreenSize(viewport_.width, viewport_.height);
}

bool Frontend::handleEvents(core::Scene& scene) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) fitToWindow(scene);
        controls_.handle(e, scene);
    }
    if (controls_.takeOverlayToggle()) overlay_on_ = !overlay_on_;
    return !controls_.quitRequested();
}

void Frontend::feed(core::Scene& scene) { controls_.feed(scene.input()); }

bool Frontend::render(core::Scene& scene) {
    if (shown_ && !readied_) readyAfterFirstFrame();
    const int w = window_->drawableWidth(), h = window_->drawableHeight();
    // one clear where the view fills the window (to the haze the sky rises from), bars around
    // the view where it does not
    const bool bars = viewport_.width < w || viewport_.height < h;
    const core::Colour& first = bars ? kBars : render::SceneRenderer::kHaze;
    render::gl::Viewport(0, 0, w, h);
    render::gl::ClearColor(first.r, first.g, first.b, 1.0f);
    const bool shown = viewport_.width > 0 && viewport_.height > 0;
    // a screen that hides the whole view spares drawing the view, and clearing its depth (which
    // only the view reads)
    const bool covered = shown && widgets_->findCover(scene, viewport_);
    render::gl::Clear(covered ? GL_COLOR_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!shown) return true;
    render::gl::Viewport(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
    if (bars && !covered) render::clearViewport(viewport_, render::SceneRenderer::kHaze);
    figures_.sceneDrawCalls = scene_->draw(scene, viewport_, !covered);
    if (!scene_->error().empty()) return false;
    figures_.looksDrawn = scene_->instancesDrawn();
    figures_.widgetDrawCalls = widgets_->draw(scene, viewport_);
    if (overlay_on_ && !overlayReady()) overlay_on_ = false;
    if (overlay_on_) {
        const auto& view = scene_->lastView();
        overlay_->draw(scene, view ? &*view : nullptr, viewport_, *widgets_, figures_);
    }
    return true;
}

void Frontend::present() {
    window_->swap();
    shown_ = true;
}

// What the first frame does not need waits until it is shown: the 3D view's programs and their
// first draws (the game's first screen hides the view, and the intro starts seconds later with
// them ready, rather than with a frame that stutters) and the controllers (each one present is
// announced as it connects).
void Frontend::readyAfterFirstFrame() {
    readied_ = true;
    scene_->prime();
    controls_.connectControllers();
}

// The overlay's program is built the first time it is shown: most sessions never show it, and
// each program costs start-up time and memory in the software renderer.
bool Frontend::overlayReady() {
    if (!overlay_) {
        overlay_ = std::make_unique<render::Overlay>(programs_);
        if (!overlay_->ready()) core::Log::error("the overlay cannot be shown: " + overlay_->error());
        tellWhatCannotBeKept();
    }
    return overlay_->ready();
}

void Frontend::endFrame(float seconds) {
    sound_->endFrame(seconds);
    averageFrame_ = averageFrame_ == 0.0f ? seconds : averageFrame_ + (seconds - averageFrame_) * kSmoothing;
    figures_.frameMilliseconds = averageFrame_ * 1000.0f;
    figures_.fps = averageFrame_ > 0.0f ? 1.0f / averageFrame_ : 0.0f;
}

} // namespace desktop
