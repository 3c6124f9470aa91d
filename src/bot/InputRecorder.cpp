/*
 * Turns the pointer and key input of a running scene into a text script of timed commands that can
 * replay it. After open, each frame is bracketed by beforeFrame, which notes the time, and
 * afterFrame, which writes at most one command under that time. Script commands that change the
 * game are added through scriptLine, and finish ends the script with "quit". Every command passes
 * through line(), which puts the header before the first one, since the window size comes from the
 * scene and is not known in open.
 */
#include "bot/InputRecorder.hpp"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "core/scene/Scene.hpp"

namespace bot {
namespace {

// The script's key names, in the order of core::Key.
constexpr const char* kKeyNames[] = {"escape", "left", "right", "up", "down", "space"};
// Checks the count only: a new key without a name stops the build, but a changed order would
// record wrong names.
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(core::Key::Count));

// The script verbs that change the game rather than feed input or check it.
constexpr std::string_view kGameChangingVerbs[] = {"set", "spawn", "background", "foreground"};
// Room for the longest line: "at <17 digits> release <9 digits> <9 digits>".
constexpr std::size_t kLineRoom = 96;

} // namespace

bool InputRecorder::open(const std::filesystem::path& file, const Setup& setup) {
    file_ = file;
    setup_ = setup;
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error_ = "cannot write the recording to " + file.string();
        return false;
    }
    return true;
}

void InputRecorder::header(const core::Scene& scene) {
    if (headerWritten_) return;
    headerWritten_ = true;
    out_ << "# Railyard Run input, recorded with --record. Replay it from the saved data the recording\n"
         << "# began with:\n"
         << "#   railyard --headless --seed " << setup_.seed << " --fps " << setup_.fps << " --window "
         << scene.input().screenWidth() << 'x' << scene.input().screenHeight() << " --script "
         << file_.filename().string() << '\n';
}

// Divides the frame count by the rate instead of summing frame times, so no rounding error builds
// up: frame 90 at 60 fps is 1.5. The rate must not be zero.
double InputRecorder::frameExact(const core::Scene& scene) const {
    return static_cast<double>(scene.time().frame) / setup_.fps;
}

void InputRecorder::beforeFrame(const core::Scene& scene) { frameStart_ = frameExact(scene); }

void InputRecorder::afterFrame(const core::Scene& scene) {
    const core::Input& in = scene.input();
    const core::Vec2 p = in.pointerPosition();
    // One verb per frame, press before release before move; a press or release carries its own
    // position, so movement in that frame is not lost.
    const char* verb = in.pointerDown() ? "press" : in.pointerUp() ? "release" : p != lastPosition_ ? "move" : nullptr;
    int keys = 0;
    int firstKey = -1;
    for (int k = 0; k < static_cast<int>(core::Key::Count); ++k) {
        if (!in.keyDown(static_cast<core::Key>(k))) continue;
        if (keys++ == 0) firstKey = k;
    }
    // Counts the frames a single command cannot reproduce. With a press and the space key in one
    // frame, only the press is written and the count rises by one.
    if ((in.pointerDown() && in.pointerUp()) || (verb && keys > 0) || keys > 1) ++inexact_;

    char command[kLineRoom];
    if (verb) {
        std::snprintf(command, sizeof command, "%s %.9g %.9g", verb, static_cast<double>(p.x),
                      static_cast<double>(p.y));
        lastPosition_ = p;
        line(scene, frameStart_, command);
    } else if (keys > 0) {
        std::snprintf(command, sizeof command, "key %s", kKeyNames[firstKey]);
        line(scene, frameStart_, command);
    }
}

void InputRecorder::scriptLine(const core::Scene& scene, std::string_view line) {
    auto word = [&line] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        const std::size_t end = line.find_first_of(" \t");
        const std::string_view w = line.substr(0, end);
        line.remove_prefix(end == std::string_view::npos ? line.size() : end);
        // What remains in line keeps its leading blank, so verb and rest can be joined again as
        // they were: "at 2 set x 5" becomes "set x 5" under the current time.
        return w;
    };
    std::string_view verb = word();
    if (verb == "at" || verb == "after") {
        word(); // the time
        verb = word();
    }
    if (std::find(std::begin(kGameChangingVerbs), std::end(kGameChangingVerbs), verb) == std::end(kGameChangingVerbs))
        return;
    const std::string command = std::string(verb) + std::string(line);
    this->line(scene, frameExact(scene), command.c_str());
}

bool InputRecorder::finish(const core::Scene& scene) {
    line(scene, frameExact(scene), "quit");
    out_.close();
    // Stream errors persist, so this one check after the closing flush also catches a write that
    // failed earlier.
    if (out_.fail()) {
        error_ = "cannot write the recording to " + file_.string();
        return false;
    }
    return true;
}

void InputRecorder::line(const core::Scene& scene, double at, const char* command) {
    header(scene);

    char prefix[kLineRoom];
    // 17 significant digits: the frame's time exactly as the replay reads it.
    std::snprintf(prefix, sizeof prefix, "at %.17g ", at);
    out_ << prefix << command << '\n';
    ++lines_;
}

} // namespace bot
