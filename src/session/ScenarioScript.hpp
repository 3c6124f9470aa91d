#pragma once
// Scenario scripts: one command a line, `#` comments. They drive the headless game through the
// same pointer a finger would, set up situations and check the state dump.
//
//   [at S | after S] COMMAND
//   wait-until PATH OP VALUE timeout S     expect PATH OP VALUE [tolerance T]
//   click NAME    swipe left|right|up|down    press X Y   move X Y   release X Y   tap X Y
//   key escape|left|right|up|down|space    background    foreground
//   set saved.KEY VALUE    set statics.CLASS.FIELD VALUE    spawn NAME X Y Z|+D
//   dump FILE|-    quit
//
// "at" counts real simulated seconds since the start, "after" since the previous line completed.
// Every input command takes a frame of its own. A failed expect or a timed-out wait-until names
// the line, the path, the expected value as written and the actual one, and fails the run (exit
// status 1).

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/base/Math.hpp"
#include "core/scene/Input.hpp"

namespace core {
class Scene;
}

namespace session {

class ScenarioScript {
public:
    enum class Op { Eq, Ne, Lt, Le, Gt, Ge };

    // One word of a line; "quoted text" is one word.
    struct Word {
        std::string text;
        bool quoted = false;
    };
    struct Verb;

    struct Command {
        int line = 0;
        std::string text;      // the line as written, for messages
        bool absolute = false; // "at" rather than "after"
        double delay = 0.0;
        const Verb* verb = nullptr;
        // wait-until, expect, set: the dot path; click, spawn: the name; dump: the target.
        std::string path;
        Op op = Op::Eq;
        nlohmann::json value; // wait-until, expect, set
        std::string written;  // the value as written, for messages
        double timeout = 0.0;
        double tolerance = 0.0;
        core::Vec2 point{0, 0};     // press, move, release, tap; swipe: the direction
        core::Key key{};            // key
        core::Vec3 place{0, 0, 0};  // spawn
        bool aheadOfRunner = false; // spawn: place.z counts from the runner's z
    };

    // Reads a script; on error returns nothing and sets `error` to "FILE:LINE: message".
    static std::optional<ScenarioScript> load(const std::string& file, std::string& error);
    static std::optional<ScenarioScript> parse(const std::string& text, const std::string& name, std::string& error);

    // Runs the lines that are due before the frame is ticked (feeds this frame's input).
    void beforeFrame(core::Scene& scene);

    bool finished() const { return next_ >= commands_.size(); }
    bool failed() const { return failed_; }
    bool quitRequested() const { return quit_; }
    const std::string& failure() const { return failure_; }
    // The line the script is on, for "ran out of time" messages.
    const Command* current() const { return finished() ? nullptr : &commands_[next_]; }
    const std::vector<Command>& commands() const { return commands_; }

    enum class Step { Done, Pending, Failed };
    // A verb of the script language: how its words are read and what it does when its line is due.
    struct Verb {
        std::string_view name;
        std::string_view usage;
        // Input verbs take a frame of their own, so the game sees each one.
        bool takesFrame = false;
        // Reads the words after the verb; false (with an optional detail) when they do not fit.
        bool (*read)(std::span<const Word> args, Command& c, std::string& detail) = nullptr;
        Step (ScenarioScript::*run)(Command& c, core::Scene& scene) = nullptr;
    };

private:
    static std::span<const Verb> verbs();
    static const Verb* findVerb(std::string_view name);

    Step waitUntil(Command& c, core::Scene& scene);
    Step expect(Command& c, core::Scene& scene);
    Step check(const Command& c, core::Scene& scene, bool waiting);
    Step click(Command& c, core::Scene& scene);
    Step swipe(Command& c, core::Scene& scene);
    Step press(Command& c, core::Scene& scene);
    Step move(Command& c, core::Scene& scene);
    Step release(Command& c, core::Scene& scene);
    Step tap(Command& c, core::Scene& scene);
    Step key(Command& c, core::Scene& scene);
    Step background(Command& c, core::Scene& scene);
    Step foreground(Command& c, core::Scene& scene);
    Step set(Command& c, core::Scene& scene);
    Step spawn(Command& c, core::Scene& scene);
    Step dump(Command& c, core::Scene& scene);
    Step quit(Command& c, core::Scene& scene);

    Step gesture(core::Scene& scene, std::span<const core::Vec2> points);
    bool holds(const Command& c, const nlohmann::json& actual, std::string& why) const;
    Step fail(const Command& c, const std::string& message);

    std::string name_;
    std::vector<Command> commands_;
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

} // namespace session
