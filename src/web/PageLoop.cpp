/*
 * Drives the game from the browser's animation frames. start() sets up the context, the font and
 * the screen and asks for the saved folder; frame() returns early until that folder is ready,
 * builds the session once, and from then on runs input, tick, drawing, sound and write-back in
 * that order. When the game ends or cannot go on, `ended_` is set and the loop cancelled. The
 * times noted along the way are handed out by figures().
 */
#include "web/PageLoop.hpp"

#include <cmath>
#include <cstdio>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "core/base/Log.hpp"
#include "core/platform/Platform.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/StateDump.hpp"
#include "core/ui/Widget.hpp"
#include "core/ui/WidgetSystem.hpp"
#include "render/GlFunctions.hpp"
#include "session/DumpOutput.hpp"
#include "session/FatalErrors.hpp"
#include "session/ServiceSetup.hpp"
#include "web/Browser.hpp"
#include "web/WebPlatform.hpp"

namespace web {
namespace {

// The first frame is ticked as the headless game's, one 60th of a second.
constexpr float kFirstFrame = 1.0f / 60.0f;
// The button whose showing marks the menu as shown.
constexpr const char* kPlayButton = "btnplay";

// Says why the page cannot show the game, on the console and in the page's status line.
void cannotShow(const std::string& why) {
    std::fprintf(stderr, "railyard: %s\n", why.c_str());
    railyard_status(why.c_str());
}

void* lookUp(const char* name) { return emscripten_webgl_get_proc_address(name); }

} // namespace

PageLoop::PageLoop(session::Options options) : options_(std::move(options)), saved_(kSavedFolder) {}

PageLoop::~PageLoop() = default;

// The order matters: the GL functions are loaded with the context already current, and the screen
// is built on the baked font. Each failure returns before the loop is set, so no frame runs after
// it.
bool PageLoop::start() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_FALSE;
    context_ = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context_ <= 0) {
        cannotShow("this browser gives the page no WebGL 2 context");
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    const char* missing = nullptr;
    if (!render::gl::load(lookUp, missing)) {
        cannotShow(std::string("the browser's WebGL 2 lacks ") + missing);
        return false;
    }
    std::string error;
    font_ = render::FontAtlas::load(render::FontAtlas::fontIn(kGameData), error);
    if (!font_) {
        cannotShow(error);
        return false;
    }
    font_->bake(render::FontAtlas::commonLetters());
    screen_ =
        std::make_unique<render::GameScreen>(render::ProgramSetup{render::GlslDialect::Es300, nullptr}, *font_, kept_);
    if (!screen_->error().empty()) {
        cannotShow(screen_->error());
        return false;
    }
    fitCanvas();
    screen_->primeWidgets();
    saved_.load();
    // A rate of 0 means one call per animation frame, and EM_FALSE lets this call return. The loop
    // keeps the bare `this`, so the object must live as long as the frames run.
    emscripten_set_main_loop_arg(&PageLoop::frameThunk, this, 0, EM_FALSE);
    return true;
}

// First called from start(), before controls and session exist, hence the two tests at the end;
// then again at each frame of the game, since the page can change size while it runs.
void PageLoop::fitCanvas() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = railyard_pixel_ratio();
    // 390.4 CSS pixels at a ratio of 3 give 1171; a canvas laid out at 0 still gets 1 pixel.
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    int shownWidth = 0, shownHeight = 0;
    emscripten_get_canvas_element_size(kCanvas, &shownWidth, &shownHeight);
    // Setting a canvas's size clears it, even to the size it already has, so it is set only on a
    // change.
    if (shownWidth != width || shownHeight != height) emscripten_set_canvas_element_size(kCanvas, width, height);
    screen_->fit(width, height);
    if (controls_) controls_->setGeometry(ratio, height, screen_->viewport());
    if (session_) session_->scene().input().setScreenSize(screen_->viewport().width, screen_->viewport().height);
}

bool PageLoop::startSession() {
    if (!saved_.persisted())
        core::Log::warning("the browser keeps no storage for this page: progress lasts until it is closed");
    WebPlatformSettings platform;
    platform.offline = options_.offline;
    platform.dataFolder = kSavedFolder;
    platform.cacheFolder = "/cache";
    platform.packageIdentifier = session::kPackageIdentifier;
    platform.installerPackage = session::kStoreInstaller;
    const render::Viewport& viewport = screen_->viewport();
    session_.emplace(options_, viewport.width, viewport.height, std::make_unique<WebPlatform>(std::move(platform)));
    // On false `session_` is filled but there are no controls and no sound, so the caller must end
    // the frames.
    if (!session_->started()) return false;
    controls_ = std::make_unique<TouchControls>(kCanvas, [this](bool hidden) { pageHidden(hidden); });
    sound_ = std::make_unique<WebSound>();
    sound_->attach(session_->scene());
    // Repeated now that there are controls and a scene to be told the size.
    fitCanvas();
    return true;
}

// The page may get no frame while hidden, so going to the background (which pauses a run) and the
// saved folder's write-back happen as the browser says so.
void PageLoop::pageHidden(bool hidden) {
    if (!session_) return;
    core::Scene& scene = session_->scene();
    if (hidden) {
        core::Platform::instance().enterBackground(scene);
        saved_.writeBack();
    } else {
        core::Platform::instance().enterForeground(scene);
        lastFrameMs_ = 0.0; // the time away is not a frame
    }
}

// Anything the game cannot go on from ends the page's frames with its one line.
void PageLoop::frameThunk(void* self) {
    auto& loop = *static_cast<PageLoop*>(self);
    const int status = session::reportingFatalErrors([&loop] {
        loop.frame();
        return 0;
    });
    // frame() may have ended the loop itself; its own message then stays.
    if (status != 0 && !loop.ended_) {
        loop.ended_ = true;
        emscripten_cancel_main_loop();
        cannotShow("the game stopped: see the console");
    }
}

void PageLoop::frame() {
    if (ended_) return;
    if (!session_) {
        if (!saved_.ready()) return;
        if (!startSession()) {
            ended_ = true;
            emscripten_cancel_main_loop();
            cannotShow("the game could not start");
            return;
        }
    }
    // Taken after the session is built, so that work is not counted as the frame's.
    const double started = emscripten_get_now();
    core::Scene& scene = session_->scene();
    fitCanvas();
    controls_->feed(scene.input());
    if (controls_->takeOverlayToggle()) screen_->showOverlay(!screen_->overlayShown());
    if (!session_->beforeFrame()) {
        ended_ = true;
        emscripten_cancel_main_loop();
        session_->finish(scene.time().realTime);
        return;
    }
    // Frames begun at 1000 and 1016 ms give 0.016 s. After a return to the page `lastFrameMs_` is
    // 0, so that frame gets 1/60 s instead of the whole absence.
    const float seconds = lastFrameMs_ > 0.0 ? static_cast<float>((started - lastFrameMs_) / 1000.0) : kFirstFrame;
    scene.tick(seconds);
    session_->afterFrame();
    if (!screen_->draw(scene)) {
        ended_ = true;
        emscripten_cancel_main_loop();
        cannotShow(screen_->error());
        return;
    }
    screen_->endFrame(seconds);
    sound_->endFrame(seconds);
    saved_.afterFrame();
    // `primed_` is set at the foot of the second frame at the earliest, so the frames up to then
    // stay out of the figures, as do those that drew no 3D view.
    if (primed_ && screen_->figures().sceneDrawCalls > 0) {
        runFrameMs_.push_back(seconds * 1000.0);
        runWorkMs_.push_back(emscripten_get_now() - started);
    }
    if (firstFrameMs_ < 0.0) firstFrameMs_ = started;
    if (menuMs_ < 0.0 && core::WidgetSystem::findButton(scene, kPlayButton)) menuMs_ = emscripten_get_now();
    // what the first frame did without, once it is shown
    if (!primed_ && lastFrameMs_ > 0.0) {
        // `lastFrameMs_` is still 0 during the first frame, which puts this slower work off to a
        // later one.
        screen_->primeView(scene);
        primed_ = true;
    }
    lastFrameMs_ = started;
}

std::string PageLoop::read(const std::string& path) {
    if (!session_) return "null";
    const nlohmann::json dump = core::StateDump::buildFor(session_->scene(), path);
    const nlohmann::json* value = core::StateDump::lookup(dump, path);
    return value ? session::jsonText(*value) : "null";
}

std::string PageLoop::buttonAt(const std::string& name) {
    if (!session_) return "null";
    core::Scene& scene = session_->scene();
    const core::Button* button = core::WidgetSystem::findButton(scene, name);
    if (!button) return "null";
    const core::Vec2 centre = core::WidgetSystem::screenRect(scene, *button).centre();
    const render::Viewport& viewport = screen_->viewport();
    const double ratio = railyard_pixel_ratio();
    int width = 0, height = 0;
    emscripten_get_canvas_element_size(kCanvas, &width, &height);
    // The widget's y counts up from the viewport's bottom, the page's down from the top. With a
    // ratio of 2, a canvas 1600 high, viewport.y 100 and centre.y 300, y is (1600 - 100 - 300) / 2
    // = 600.
    const nlohmann::json at = {{"x", (viewport.x + centre.x) / ratio}, {"y", (height - viewport.y - centre.y) / ratio}};
    return at.dump();
}

// The two single times survive the call and read -1 until their moment has come; only the lists
// are emptied.
std::string PageLoop::figures() {
    nlohmann::json out = {
        {"firstFrameMs", firstFrameMs_}, {"menuMs", menuMs_}, {"runFrameMs", runFrameMs_}, {"runWorkMs", runWorkMs_}};
    runFrameMs_.clear();
    runWorkMs_.clear();
    return out.dump();
}

} // namespace web
