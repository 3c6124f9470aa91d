#pragma once
// The web page's frames, one per animation frame of the browser: the saved folder read in from the
// browser's storage, then the game's session built, then each frame the controls, the session's
// frame, the drawing into the canvas's WebGL 2 context, the sound and the saved folder's write-back.
// The canvas keeps the page's whole size at the screen's pixel ratio; the game's portrait screen is
// letterboxed inside it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/CacheFolder.hpp"
#include "render/FontAtlas.hpp"
#include "render/GameScreen.hpp"
#include "session/GameSession.hpp"
#include "session/Options.hpp"
#include "web/SavedFolder.hpp"
#include "web/TouchControls.hpp"
#include "web/WebSound.hpp"

namespace web {

// Where the page keeps its files: the game's data (the font) comes with the page, the saved
// progress in the folder kept in the browser's storage.
inline constexpr const char* kCanvas = "#canvas";
inline constexpr const char* kGameData = "/data";
inline constexpr const char* kSavedFolder = "/saved";

class PageLoop {
public:
    explicit PageLoop(session::Options options);
    ~PageLoop();

    // Makes the context and starts the browser's frames; false (with the reason on the console and
    // on the page) when the page cannot show the game.
    bool start();

    // The dump at a dot path (as scenario scripts read it), as JSON text; "null" before the game runs.
    std::string read(const std::string& path);
    // Where the button of that name shows, as JSON {x, y} in the page's CSS pixels from its top
    // left, or null when it does not show.
    std::string buttonAt(const std::string& name);
    // The page's own figures, as JSON: when the first frame and the menu showed, and the time of
    // every run frame (those that drew the 3D view) since the last call.
    std::string figures();

private:
    static void frameThunk(void* self);
    void frame();
    bool startSession();
    void fitCanvas();
    void pageHidden(bool hidden);

    session::Options options_;
    SavedFolder saved_;
    int context_ = 0;
    std::unique_ptr<render::FontAtlas> font_;
    // The page keeps nothing between visits: the yard's textures are made at each.
    render::CacheFolder kept_;
    std::unique_ptr<render::GameScreen> screen_;
    std::unique_ptr<TouchControls> controls_;
    std::unique_ptr<WebSound> sound_;
    std::optional<session::GameSession> session_;
    double lastFrameMs_ = 0.0;
    double firstFrameMs_ = -1.0;
    double menuMs_ = -1.0;
    bool primed_ = false;
    bool ended_ = false;
    std::vector<double> runFrameMs_; // the intervals between run frames
    std::vector<double> runWorkMs_;  // the time each run frame took to make
};

} // namespace web
