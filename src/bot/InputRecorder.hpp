#pragma once
// Writes a run's input as a scenario script that replays it exactly: each frame whose pointer or
// keys did something becomes one line at the time the frame begins, counted in whole frames of
// the recording's frame rate (frame N at N / fps s: "at T press X Y"), the
// lines of a script played along that change the game (set, spawn, background, foreground) are
// copied at the time they ran, and the end is "at T quit". Replayed with the
// same seed, frame rate and screen size from the same saved data, the script feeds every frame
// the input it had, so the run ends on the same frame in the same state.
//
// A script line feeds one input event a frame. A frame that saw two (a press and a release, a key
// with a pointer event) cannot be written exactly: it is written as its pointer event alone and
// counted in inexactFrames(). The autopilot never makes such frames.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/base/Math.hpp"

namespace core {
class Scene;
}

namespace bot {

class InputRecorder {
public:
    // How the run was started, written at the top (with the screen size) so a reader knows how to
    // replay it.
    struct Setup {
        std::uint64_t seed = 1;
        int fps = 60;
    };

    // Opens the file for writing (false when it cannot be; error() says why).
    bool open(const std::filesystem::path& file, const Setup& setup);
    const std::string& error() const { return error_; }

    // Right before a frame is ticked: the real time it begins at.
    void beforeFrame(const core::Scene& scene);
    // Right after it: writes what the frame's input was.
    void afterFrame(const core::Scene& scene);
    // A script line ran before the frame at the scene's current real time (as written, with or
    // without its "at" or "after"); copied if it changes the game.
    void scriptLine(const core::Scene& scene, std::string_view line);
    // Writes the end ("at T quit") and closes the file; false when the file could not be written.
    bool finish(const core::Scene& scene);

    std::int64_t linesWritten() const { return lines_; }
    std::int64_t inexactFrames() const { return inexact_; }

private:
    void header(const core::Scene& scene);
    // The time the next frame begins at, in whole frames: frames played / fps.
    double frameExact(const core::Scene& scene) const;
    void line(const core::Scene& scene, double at, const char* command);

    std::ofstream out_;
    std::filesystem::path file_;
    std::string error_;
    Setup setup_;
    bool headerWritten_ = false;
    double frameStart_ = 0.0;
    core::Vec2 lastPosition_{0.0f, 0.0f}; // where the replay's pointer rests after the last line
    std::int64_t lines_ = 0;
    std::int64_t inexact_ = 0;
};

} // namespace bot
