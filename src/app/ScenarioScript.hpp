#pragma once
// Scenario scripts: one command a line, `#` comments. They drive the headless game through the
// same pointer a finger would and check the state dump.
//
//   [at S | after S] COMMAND
//   wait-until PATH OP VALUE timeout S     expect PATH OP VALUE [tolerance T]
//   click NAME    swipe left|right|up|down    press X Y   move X Y   release X Y   tap X Y
//   key escape|left|right|up|down|space    background    foreground
//   set PATH VALUE    dump FILE|-    quit
//
// "at" counts real simulated seconds since the start, "after" since the previous line completed.
// Every input command takes a frame of its own. A failed expect or a timed-out wait-until names
// the line, the path, the expected and the actual value, and fails the run (exit status 1).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/base/Math.hpp"

namespace core {
class Scene;
}

namespace app {

class ScenarioScript {
public:
    enum class Op { Eq, Ne, Lt, Le, Gt, Ge };
    enum class Kind {
        WaitUntil,
        Expect,
        Click,
        Swipe,
        Press,
        Move,
        Release,
        Tap,
        Key,
        Background,
        Foreground,
        Set,
        Dump,
        Quit
    };

    struct Command {
        int line = 0;
        std::string text;      // the line as written, for messages
        bool absolute = false; // "at" rather than "after"
        double delay = 0.0;
        Kind kind = Kind::Quit;
        std::string path; // wait-until, expect, set; NAME for click; direction; key; dump target
        Op op = Op::Eq;
        nlohmann::json value; // wait-until, expect, set
        double timeout = 0.0;
        double tolerance = 0.0;
        core::Vec2 point{0, 0}; // press, move, release, tap
    };

    // Writes a saved value ("set saved.KEY VALUE"); returns an error text or empty on success.
    using Setter = std::function<std::string(const std::string& path, const nlohmann::json& value)>;

    // Reads a script; on error returns nothing and sets `error` to "FILE:LINE: message".
    static std::optional<ScenarioScript> load(const std::string& file, std::string& error);
    static std::optional<ScenarioScript> parse(const std::string& text, const std::string& name, std::string& error);

    void setSetter(Setter setter) { setter_ = std::move(setter); }

    // Runs the lines that are due before the frame is ticked (feeds this frame's input).
    void beforeFrame(core::Scene& scene);

    bool finished() const { return next_ >= commands_.size(); }
    bool failed() const { return failed_; }
    bool quitRequested() const { return quit_; }
    const std::string& failure() const { return failure_; }
    // The line the script is on, for "ran out of time" messages.
    const Command* current() const { return finished() ? nullptr : &commands_[next_]; }
    const std::vector<Command>& commands() const { return commands_; }

private:
    enum class Step { Done, Pending, Failed };
    Step execute(Command& c, core::Scene& scene);
    Step gesture(core::Scene& scene, const std::vector<core::Vec2>& points);
    bool holds(const Command& c, const nlohmann::json& actual, std::string& why) const;
    void fail(const Command& c, const std::string& message);

    std::string name_;
    std::vector<Command> commands_;
    Setter setter_;
    std::size_t next_ = 0;
    bool begun_ = false;   // the current line's delay is running
    bool started_ = false; // the current line's delay is over and it has run at least once
    double readyAt_ = 0.0;
    double startedAt_ = 0.0;
    int gestureStep_ = 0;
    bool failed_ = false;
    bool quit_ = false;
    std::string failure_;
};

} // namespace app
