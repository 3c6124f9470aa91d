// The render benchmark's game side: the game as its window runs it (the session built while the
// window opens, the desktop front end drawing every frame), at 1080 x 1920 through SDL's offscreen
// driver, with the autopilot playing (it presses play and runs, through the pointer) until a
// scenario script quits, and frames not paced to the display: each ends with glFinish and the next
// starts at once, so a frame's time is its cost. Each frame is 1/60 s of game time, so every start
// plays the same run.
//
//   render_game SCRIPT DATA KEPT          plays until SCRIPT quits, from the saved data in DATA,
//                                         keeping the text atlas and linked programs in KEPT
//   render_game --first-frame DATA KEPT   the same start, ended once its first frame is shown
//
// Prints one JSON line: "startup_ms", the launch (LaunchClock.hpp) to the first frame shown, and
// with a script "frames", each frame by what it showed:
//   run      the 3D view drawn during a run
//   menu     the 3D view drawn outside a run (the camera's glide into the yard, the menu, a crash)
//   loading  a screen hides the view (the loading screen, the results)
// each with per-frame "ms" (the whole frame less the autopilot's planning, which stands for a
// player's finger), "render_ms" (drawing and showing it: the frame less the game's update),
// "scene_calls" and "calls" (the 3D view's draw calls, and all of them) and, where the driver
// counts them, "shaded" (the fragments it shaded: the fill a software rasterizer pays for).

#include <SDL2/SDL_video.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "LaunchClock.hpp"
#include "bot/Autopilot.hpp"
#include "core/base/Log.hpp"
#include "core/platform/PosixPlatform.hpp"
#include "core/scene/Scene.hpp"
#include "desktop/Frontend.hpp"
#include "render/GlFunctions.hpp"
#include "run/Playermuving.hpp"
#include "session/GameSession.hpp"
#include "session/ServiceSetup.hpp"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr float kFrame = 1.0f / 60.0f;

double millisecondsBetween(std::int64_t from, std::int64_t to) { return static_cast<double>(to - from) / 1e6; }

// The fragments the driver shaded while a frame was drawn, by its pipeline statistics query
// (GL_ARB_pipeline_statistics_query; the software renderer counts whole 4x4 blocks). Nothing is
// counted where the driver has no such query.
class ShadedFragments {
public:
    ShadedFragments() {
        if (!SDL_GL_ExtensionSupported("GL_ARB_pipeline_statistics_query")) return;
        gen_ = reinterpret_cast<PFNGLGENQUERIESPROC>(SDL_GL_GetProcAddress("glGenQueries"));
        begin_ = reinterpret_cast<PFNGLBEGINQUERYPROC>(SDL_GL_GetProcAddress("glBeginQuery"));
        end_ = reinterpret_cast<PFNGLENDQUERYPROC>(SDL_GL_GetProcAddress("glEndQuery"));
        result_ = reinterpret_cast<PFNGLGETQUERYOBJECTUI64VPROC>(SDL_GL_GetProcAddress("glGetQueryObjectui64v"));
        if (gen_ && begin_ && end_ && result_) gen_(1, &query_);
    }
    bool counted() const { return query_ != 0; }
    void begin() const {
        if (counted()) begin_(kFragmentShaderInvocations, query_);
    }
    void end() const {
        if (counted()) end_(kFragmentShaderInvocations);
    }
    // After the frame has finished, so the count is ready.
    double count() const {
        GLuint64 shaded = 0;
        if (counted()) result_(query_, GL_QUERY_RESULT, &shaded);
        return static_cast<double>(shaded);
    }

private:
    static constexpr GLenum kFragmentShaderInvocations = 0x82F4; // GL_FRAGMENT_SHADER_INVOCATIONS_ARB
    PFNGLGENQUERIESPROC gen_ = nullptr;
    PFNGLBEGINQUERYPROC begin_ = nullptr;
    PFNGLENDQUERYPROC end_ = nullptr;
    PFNGLGETQUERYOBJECTUI64VPROC result_ = nullptr;
    GLuint query_ = 0;
};

const char* kindOf(const render::FrameFigures& figures) {
    if (figures.sceneDrawCalls == 0) return "loading";
    return Playermuving::isplay ? "run" : "menu";
}

int play(const std::string& script, const std::string& data, const std::string& kept) {
    core::Log::setLevel(core::LogLevel::Warning);
    session::Options options;
    options.offline = true;
    options.dataDir = data;
    options.script = script;
    desktop::FrontendSettings settings = desktop::FrontendSettings::unseen(kWidth, kHeight);
    settings.cacheFolder = kept;
    bot::Autopilot pilot;
    std::int64_t planning = 0; // this frame's, in nanoseconds
    session::SessionHooks hooks;
    hooks.beforeFrame = [&pilot, &planning](core::Scene& scene) {
        const std::int64_t begun = bench::monotonicNanoseconds();
        pilot.beforeFrame(scene);
        planning = bench::monotonicNanoseconds() - begun;
    };
    std::string error;
    // as the game's window does: its session built while the window opens
    std::optional<session::GameSession> session;
    const auto frontend = desktop::Frontend::open(settings, error, [&] {
        // addresses the game would open are only recorded
        session.emplace(options, kWidth, kHeight,
                        std::make_unique<core::PosixPlatform>(session::desktopPlatformSettings(options, false)), hooks);
    });
    if (!frontend) {
        std::fprintf(stderr, "render_game: %s\n", error.c_str());
        return 1;
    }
    if (!session->started()) return session->exitStatus();
    core::Scene& scene = session->scene();
    frontend->attach(scene);

    const ShadedFragments shaded;
    nlohmann::json frames = nlohmann::json::object();
    double startup = 0.0;
    for (bool first = true;; first = false) {
        const std::int64_t begun = bench::monotonicNanoseconds();
        frontend->handleEvents(scene);
        frontend->feed(scene);
        if (!session->beforeFrame()) break;
        scene.tick(kFrame);
        session->afterFrame();
        const std::int64_t updated = bench::monotonicNanoseconds();
        shaded.begin();
        if (!frontend->render(scene)) {
            std::fprintf(stderr, "render_game: %s\n", frontend->error().c_str());
            return 1;
        }
        shaded.end();
        frontend->present();
        render::gl::Finish();
        if (first) startup = bench::millisecondsSinceLaunch();
        if (script.empty()) break;
        frontend->endFrame(kFrame);
        const std::int64_t ended = bench::monotonicNanoseconds();
        const render::FrameFigures& figures = frontend->figures();
        nlohmann::json& kind = frames[kindOf(figures)];
        kind["ms"].push_back(millisecondsBetween(begun + planning, ended));
        kind["render_ms"].push_back(millisecondsBetween(updated, ended));
        kind["scene_calls"].push_back(figures.sceneDrawCalls);
        kind["calls"].push_back(figures.sceneDrawCalls + figures.widgetDrawCalls);
        if (shaded.counted()) kind["shaded"].push_back(shaded.count());
    }
    nlohmann::json out = {{"startup_ms", startup}};
    if (!script.empty()) out["frames"] = std::move(frames);
    std::printf("%s\n", out.dump().c_str());
    // a start cut short has no script to finish
    return script.empty() ? 0 : session->finish(0.0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: render_game SCRIPT|--first-frame DATA KEPT\n");
        return 2;
    }
    const std::string_view what = argv[1];
    return play(what == "--first-frame" ? "" : std::string(what), argv[2], argv[3]);
}
