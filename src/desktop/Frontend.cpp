#include "desktop/Frontend.hpp"

#include <future>

#include "core/base/Log.hpp"
#include "core/scene/Scene.hpp"

namespace desktop {

std::unique_ptr<Frontend> Frontend::open(const FrontendSettings& settings, std::string& error,
                                         const std::function<void()>& alongside) {
    std::future<void> work;
    if (alongside) work = std::async(std::launch::async, alongside);
    std::unique_ptr<Frontend> f(new Frontend());
    const bool viewed = f->openView(settings, error);
    // while the session may still be building: what the driver makes at the widgets' first draw
    if (viewed) {
        f->screen_->fit(f->window_->drawableWidth(), f->window_->drawableHeight());
        f->screen_->primeWidgets();
    }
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
    const std::filesystem::path fontFile = render::FontAtlas::fontIn(settings.gameData);
    auto font = std::async(std::launch::async, [this, &fontFile, &fontError, &keptName] {
        std::unique_ptr<render::FontAtlas> atlas = render::FontAtlas::load(fontFile, fontError);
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
    screen_ = std::make_unique<render::GameScreen>(programs_, *font_, cache_);
    error = screen_->error();
    return error.empty();
}

// Said once, after the session's start-up, so that the line follows the session's own lines.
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
    screen_->fit(w, h);
    const render::Viewport& viewport = screen_->viewport();
    controls_.setGeometry(window_->pointWidth(), window_->pointHeight(), w, h, viewport);
    scene.input().setScreenSize(viewport.width, viewport.height);
}

bool Frontend::handleEvents(core::Scene& scene) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) fitToWindow(scene);
        controls_.handle(e, scene);
    }
    if (controls_.takeOverlayToggle()) screen_->showOverlay(!screen_->overlayShown());
    return !controls_.quitRequested();
}

void Frontend::feed(core::Scene& scene) { controls_.feed(scene.input()); }

bool Frontend::render(core::Scene& scene) {
    if (shown_ && !readied_) readyAfterFirstFrame(scene);
    const bool overlayMade = screen_->overlayMade();
    const bool drawn = screen_->draw(scene);
    // the overlay's program, made as it was first shown, may not have been kept
    if (!overlayMade && screen_->overlayMade()) tellWhatCannotBeKept();
    return drawn;
}

void Frontend::present() {
    window_->swap();
    shown_ = true;
}

// What the first frame does not need waits until it is shown: the 3D view's programs and their
// first draws (the game's first screen hides the view, and the intro starts seconds later with
// them ready, rather than with a frame that stutters) and the controllers (each one present is
// announced as it connects).
void Frontend::readyAfterFirstFrame(core::Scene& scene) {
    readied_ = true;
    screen_->primeView(scene);
    controls_.connectControllers();
}

void Frontend::endFrame(float seconds) {
    sound_->endFrame(seconds);
    screen_->endFrame(seconds);
}

} // namespace desktop
