/*
 * Parses a scenario text into a list of commands and plays them against a running scene, frame by
 * frame. Parsing splits a line into words, takes off an optional time prefix and checks the rest,
 * so a malformed line rejects the whole script before anything runs. During play, beforeFrame must
 * be called ahead of each tick; it waits for the current line's time, hands the line to execute
 * and moves on when that reports Done. Pending keeps the same line for the next frame, which is
 * how waits and multi-frame gestures work. A failure or a quit stops the playback for good.
 */
#include "app/ScenarioScript.hpp"

#include "app/DumpOutput.hpp"

#include <cmath>
#include <fstream>
#include <sstream>

#include "core/platform/Platform.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/StateDump.hpp"
#include "core/ui/Widget.hpp"
#include "core/ui/WidgetSystem.hpp"

namespace app {
namespace {

using Kind = ScenarioScript::Kind;
using Op = ScenarioScript::Op;

// Simulated time is a sum of frame steps and can end up a hair below the round number in a script.
// Without this slack, a line due at 1.0 could slip by a whole frame.
constexpr double kClockTolerance = 1e-6;
constexpr int kSwipeMoveFrames = 4; // a swipe moves a quarter of the width over this many frames

// The two vectors run in parallel: quoted[i] tells whether words[i] was written in quotes, which
// literal needs to keep "5" a text.
struct Tokens {
    std::vector<std::string> words;
    std::vector<bool> quoted;
};

// Splits a line into words; "quoted text" is one word; # starts a comment outside quotes.
bool tokenize(const std::string& line, Tokens& out, std::string& error) {
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            // There is no escape character, so a quoted word ends at the next quote. Two quotes in
            // a row give an empty word, which still counts as an argument.
            const std::size_t end = line.find('"', i + 1);
            if (end == std::string::npos) {
                error = "unterminated quoted text";
                return false;
            }
            out.words.push_back(line.substr(i + 1, end - i - 1));
            out.quoted.push_back(true);
            i = end + 1;
        } else {
            std::size_t end = i;
            // A quote inside a bare word does not end it, but # does: a#b yields the word a and
            // drops the rest as a comment.
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' && line[end] != '#')
                ++end;
            out.words.push_back(line.substr(i, end - i));
            out.quoted.push_back(false);
            i = end;
        }
    }
    return true;
}

// The whole word must be used up, so 12abc is refused, and infinities, NaN and overflowing values
// such as 1e999 are refused as well. out may have been written even when the result is false.
bool number(const std::string& word, double& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return end == word.c_str() + word.size() && std::isfinite(out);
}

// Turns a word into the JSON value that gets compared or set. Quotes force a string: true becomes
// a boolean, but "true" in quotes stays text. A bare word that fits no other form is taken as a
// string too, so simple names need no quotes.
nlohmann::json literal(const std::string& word, bool quoted) {
    if (quoted) return word;
    if (word == "true") return true;
    if (word == "false") return false;
    if (word == "null") return nullptr;
    double d = 0.0;
    if (number(word, d)) return d;
    return word;
}

bool parseOp(const std::string& word, Op& op) {
    static const std::pair<const char*, Op> ops[] = {{"==", Op::Eq}, {"!=", Op::Ne}, {"<", Op::Lt},
                                                     {"<=", Op::Le}, {">", Op::Gt},  {">=", Op::Ge}};
    for (const auto& [text, o] : ops) {
        if (word == text) {
            op = o;
            return true;
        }
    }
    return false;
}

const char* opText(Op op) {
    switch (op) {
    case Op::Eq: return "==";
    case Op::Ne: return "!=";
    case Op::Lt: return "<";
    case Op::Le: return "<=";
    case Op::Gt: return ">";
    case Op::Ge: return ">=";
    }
    return "?";
}

bool parseKey(const std::string& word, core::Key& key) {
    static const std::pair<const char*, core::Key> keys[] = {
        {"escape", core::Key::Escape}, {"left", core::Key::Left}, {"right", core::Key::Right},
        {"up", core::Key::Up},         {"down", core::Key::Down}, {"space", core::Key::Space}};
    for (const auto& [text, k] : keys) {
        if (word == text) {
            key = k;
            return true;
        }
    }
    return false;
}

// Parses the words of one command (after any at/after prefix) into c.
bool parseCommand(const Tokens& t, std::size_t at, ScenarioScript::Command& c, std::string& error) {
    const auto& w = t.words;
    // Counts the verb as well as its arguments, hence the n - 1 in args.
    const std::size_t n = w.size() - at;
    const std::string& verb = w[at];
    auto args = [&](std::size_t want, const char* usage) {
        if (n - 1 == want) return true;
        error = std::string("usage: ") + usage;
        return false;
    };
    auto point = [&](const char* usage) {
        if (!args(2, usage)) return false;
        double x = 0, y = 0;
        if (!number(w[at + 1], x) || !number(w[at + 2], y)) {
            error = std::string("usage: ") + usage + " (X and Y in screen pixels)";
            return false;
        }
        c.point = core::Vec2(static_cast<float>(x), static_cast<float>(y));
        return true;
    };
    if (verb == "wait-until" || verb == "expect") {
        const bool wait = verb == "wait-until";
        const char* usage = wait ? "wait-until PATH OP VALUE timeout SECONDS" : "expect PATH OP VALUE [tolerance T]";
        c.kind = wait ? Kind::WaitUntil : Kind::Expect;
        // The count is tested first so that the words read here and below exist. In "expect a.b ==
        // 3 tolerance 0.1" n is 6: verb, path, operator, value and a two-word suffix.
        if (n < 4 || !parseOp(w[at + 2], c.op)) {
            error = std::string("usage: ") + usage + " (OP is one of == != < <= > >=)";
            return false;
        }
        c.path = w[at + 1];
        c.value = literal(w[at + 3], t.quoted[at + 3]);
        const std::size_t rest = n - 4;
        const std::string suffix = wait ? "timeout" : "tolerance";
        // A wait must name its timeout, so that it cannot hold up a script forever; the tolerance
        // of an expect may be left out.
        if (wait && rest != 2) {
            error = std::string("usage: ") + usage;
            return false;
        }
        if (rest == 0) return true;
        double v = 0.0;
        if (rest != 2 || w[at + 4] != suffix || !number(w[at + 5], v) || v < 0.0) {
            error = std::string("usage: ") + usage;
            return false;
        }
        (wait ? c.timeout : c.tolerance) = v;
        return true;
    }
    if (verb == "click") {
        c.kind = Kind::Click;
        if (!args(1, "click NAME")) return false;
        c.path = w[at + 1];
        return true;
    }
    if (verb == "swipe") {
        c.kind = Kind::Swipe;
        if (!args(1, "swipe left|right|up|down")) return false;
        c.path = w[at + 1];
        if (c.path != "left" && c.path != "right" && c.path != "up" && c.path != "down") {
            error = "usage: swipe left|right|up|down";
            return false;
        }
        return true;
    }
    // The comma operator stores the kind first and then returns the result of point. The lines of
    // this form below work the same way.
    if (verb == "press") return c.kind = Kind::Press, point("press X Y");
    if (verb == "move") return c.kind = Kind::Move, point("move X Y");
    if (verb == "release") return c.kind = Kind::Release, point("release X Y");
    if (verb == "tap") return c.kind = Kind::Tap, point("tap X Y");
    if (verb == "key") {
        c.kind = Kind::Key;
        // k serves just to check the word. The command stores the name, and execute looks the key
        // up again.
        core::Key k;
        if (!args(1, "key escape|left|right|up|down|space") || !parseKey(w[at + 1], k)) {
            error = "usage: key escape|left|right|up|down|space";
            return false;
        }
        c.path = w[at + 1];
        return true;
    }
    if (verb == "background") return c.kind = Kind::Background, args(0, "background");
    if (verb == "foreground") return c.kind = Kind::Foreground, args(0, "foreground");
    if (verb == "set") {
        c.kind = Kind::Set;
        if (!args(2, "set PATH VALUE")) return false;
        c.path = w[at + 1];
        c.value = literal(w[at + 2], t.quoted[at + 2]);
        return true;
    }
    if (verb == "dump") {
        c.kind = Kind::Dump;
        if (!args(1, "dump FILE|-")) return false;
        c.path = w[at + 1];
        return true;
    }
    if (verb == "quit") return c.kind = Kind::Quit, args(0, "quit");
    error = "unknown command \"" + verb + "\"";
    return false;
}

// A null pointer means the path was not found, which reads differently from a JSON null stored at
// that path.
std::string show(const nlohmann::json* v) { return v ? v->dump() : std::string("(no such path in the state)"); }

} // namespace

std::optional<ScenarioScript> ScenarioScript::load(const std::string& file, std::string& error) {
    // Binary mode leaves the carriage returns of Windows line ends in the text; the tokenizer
    // skips them as blanks.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot open the script";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), file, error);
}

std::optional<ScenarioScript> ScenarioScript::parse(const std::string& text, const std::string& name,
                                                    std::string& error) {
    ScenarioScript script;
    script.name_ = name;
    std::istringstream lines(text);
    std::string line;
    int number_ = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so that messages give the line
        // number as an editor shows it.
        ++number_;
        Tokens t;
        std::string why;
        if (!tokenize(line, t, why)) {
            error = name + ":" + std::to_string(number_) + ": " + why;
            return std::nullopt;
        }
        if (t.words.empty()) continue;
        Command c;
        c.line = number_;
        c.text = line.substr(0, line.find('#'));
        while (!c.text.empty() && (c.text.back() == ' ' || c.text.back() == '\t' || c.text.back() == '\r'))
            c.text.pop_back();
        std::size_t at = 0;
        // For "at 2 click play" the delay is 2 and the command starts at word 2. With no prefix
        // the defaults stay, a relative delay of 0, and the line is due at once.
        if (t.words[0] == "at" || t.words[0] == "after") {
            c.absolute = t.words[0] == "at";
            if (t.words.size() < 3 || !number(t.words[1], c.delay) || c.delay < 0.0) {
                error = name + ":" + std::to_string(number_) + ": usage: " + t.words[0] + " SECONDS COMMAND";
                return std::nullopt;
            }
            at = 2;
        }
        if (!parseCommand(t, at, c, why)) {
            error = name + ":" + std::to_string(number_) + ": " + why;
            return std::nullopt;
        }
        script.commands_.push_back(std::move(c));
    }
    return script;
}

// Sets the flag that ends playback and builds the message as script name, line number, line text
// and reason. The line position is not advanced, so current still points at the failed line.
void ScenarioScript::fail(const Command& c, const std::string& message) {
    failed_ = true;
    failure_ = name_ + ":" + std::to_string(c.line) + ": " + c.text + ": " + message;
}

// Compares the actual value with the wanted one. why is filled when the two types have no order,
// so the caller can tell that from a plain mismatch.
bool ScenarioScript::holds(const Command& c, const nlohmann::json& actual, std::string& why) const {
    const nlohmann::json& want = c.value;
    if (actual.is_number() && want.is_number()) {
        const double a = actual.get<double>(), b = want.get<double>();
        // Tolerance widens the inclusive comparisons: with 0.5, ">= 10" accepts 9.5 and "== 10"
        // accepts 9.5 to 10.5. "!=" is the exact opposite of "==", while "<" and ">" ignore the
        // tolerance.
        const double tol = c.tolerance;
        switch (c.op) {
        case Op::Eq: return std::abs(a - b) <= tol;
        case Op::Ne: return std::abs(a - b) > tol;
        case Op::Lt: return a < b;
        case Op::Le: return a <= b + tol;
        case Op::Gt: return a > b;
        case Op::Ge: return a + tol >= b;
        }
    }
    // Reached when at least one side is not a number. Values of different kinds, such as a string
    // and a number, count as unequal here and are not an error.
    if (c.op == Op::Eq) return actual == want;
    if (c.op == Op::Ne) return actual != want;
    // Strings are ordered character by character, so "10" comes before "9".
    if (actual.is_string() && want.is_string()) {
        const auto& a = actual.get_ref<const std::string&>();
        const auto& b = want.get_ref<const std::string&>();
        switch (c.op) {
        case Op::Lt: return a < b;
        case Op::Le: return a <= b;
        case Op::Gt: return a > b;
        case Op::Ge: return a >= b;
        default: break;
        }
    }
    why = std::string("cannot order ") + actual.type_name() + " against " + want.type_name();
    return false;
}

// Plays one point per call and is called once a frame until it returns Done. The caller rebuilds
// the list each time, so it must have the same length throughout, and gestureStep_ must be 0 at
// the start, which beforeFrame sees to.
ScenarioScript::Step ScenarioScript::gesture(core::Scene& scene, const std::vector<core::Vec2>& points) {
    // points: press at the first, move through the middle ones, release at the last
    const int last = static_cast<int>(points.size()) - 1;
    const int step = gestureStep_++;
    // The pointer is down for all points but the last. A click or tap with two equal points thus
    // presses in one frame and releases in the next.
    scene.input().setPointer(points[static_cast<std::size_t>(step)], step < last);
    return step < last ? Step::Pending : Step::Done;
}

ScenarioScript::Step ScenarioScript::execute(Command& c, core::Scene& scene) {
    const double now = scene.time().realTime;
    switch (c.kind) {
    case Kind::WaitUntil:
    case Kind::Expect: {
        // Built anew on each attempt, so a wait sees the current state. actual points into this
        // dump, which therefore has to live until the message is put together.
        const nlohmann::json dump = core::StateDump::build(scene);
        const nlohmann::json* actual = core::StateDump::lookup(dump, c.path);
        std::string why;
        if (actual && holds(c, *actual, why)) return Step::Done;
        // The condition was tested above, so a wait that comes true on its last frame still
        // passes, and a timeout of 0 gives exactly one try. The time runs from startedAt_, after
        // the line's own delay: started at 1 with timeout 2, the wait gives up at 3.
        if (c.kind == Kind::WaitUntil && now - startedAt_ + kClockTolerance < c.timeout) return Step::Pending;
        std::string message = c.kind == Kind::WaitUntil ? "timed out after " + std::to_string(c.timeout) + " s: " : "";
        message += c.path + " expected " + opText(c.op) + " " + c.value.dump();
        if (c.tolerance > 0.0) message += " (tolerance " + std::to_string(c.tolerance) + ")";
        message += ", actual " + show(actual);
        if (!why.empty()) message += " (" + why + ")";
        fail(c, message);
        return Step::Failed;
    }
    case Kind::Click: {
        // Looked up again in the release frame too, so a moving button is followed, and one that
        // vanishes after the press makes the line fail.
        const core::Button* button = core::WidgetSystem::findButton(scene, c.path);
        if (!button) {
            fail(c, "no visible, interactable button named \"" + c.path + "\"");
            return Step::Failed;
        }
        const core::Vec2 centre = core::WidgetSystem::screenRect(scene, *button).centre();
        return gesture(scene, {centre, centre});
    }
    case Kind::Swipe: {
        const core::Vec2 centre(scene.input().screenWidth() * 0.5f, scene.input().screenHeight() * 0.5f);
        // The reach comes from the width for vertical swipes as well. On a screen 800 wide it is
        // 200, covered in steps of 50.
        const float reach = scene.input().screenWidth() * 0.25f;
        const core::Vec2 dir = c.path == "left"    ? core::Vec2(-1, 0)
                               : c.path == "right" ? core::Vec2(1, 0)
                               : c.path == "up"    ? core::Vec2(0, 1)
                                                   : core::Vec2(0, -1);
        std::vector<core::Vec2> points{centre};
        for (int i = 1; i <= kSwipeMoveFrames; ++i)
            points.push_back(centre + dir * (reach * i / kSwipeMoveFrames));
        // The end point is repeated for the release, so the pointer is seen held at its final
        // place before it is let go. That makes six frames: the press, four moves and the release.
        points.push_back(points.back());
        return gesture(scene, points);
    }
    case Kind::Press: scene.input().setPointer(c.point, true); return Step::Done;
    // Passes on the current held state, so a move after a press drags and a move after a release
    // just shifts the pointer.
    case Kind::Move: scene.input().setPointer(c.point, scene.input().pointerHeld()); return Step::Done;
    case Kind::Release: scene.input().setPointer(c.point, false); return Step::Done;
    case Kind::Tap: return gesture(scene, {c.point, c.point});
    case Kind::Key: {
        core::Key k = core::Key::Escape;
        // The result can be ignored because parseCommand accepted the same word before.
        parseKey(c.path, k);
        scene.input().pressKey(k);
        return Step::Done;
    }
    case Kind::Background: core::Platform::instance().enterBackground(scene); return Step::Done;
    case Kind::Foreground: core::Platform::instance().enterForeground(scene); return Step::Done;
    case Kind::Set: {
        // An empty text means success. With no setter installed the line fails with this message
        // and does not pass silently.
        const std::string error = setter_ ? setter_(c.path, c.value) : "nothing can be set in this build";
        if (error.empty()) return Step::Done;
        fail(c, error);
        return Step::Failed;
    }
    case Kind::Dump:
        if (writeStateDump(c.path, scene)) return Step::Done;
        fail(c, "cannot write the state dump to " + c.path);
        return Step::Failed;
    case Kind::Quit: quit_ = true; return Step::Done;
    }
    return Step::Done;
}

namespace {
// Tells which commands feed input and so must be followed by a tick. The other kinds can run one
// after another within the same frame.
bool takesFrame(Kind k) {
    return k == Kind::Click || k == Kind::Swipe || k == Kind::Press || k == Kind::Move || k == Kind::Release ||
           k == Kind::Tap || k == Kind::Key;
}
} // namespace

// Runs as many lines as are due, all against the one time read here. The loop ends at a line that
// is not due or still pending, at a failure or quit, or after an input line.
void ScenarioScript::beforeFrame(core::Scene& scene) {
    const double now = scene.time().realTime;
    while (!failed_ && !quit_ && next_ < commands_.size()) {
        Command& c = commands_[next_];
        if (!begun_) {
            begun_ = true;
            started_ = false;
            // "at" is compared with the scene clock directly, so a time already past runs at once.
            // "after" counts from the frame in which the line is first looked at, which for a line
            // behind an input command is the frame after that input.
            readyAt_ = c.absolute ? c.delay : now + c.delay;
            gestureStep_ = 0;
        }
        if (now + kClockTolerance < readyAt_) return;
        if (!started_) {
            // Set once per line, so that repeated attempts of a wait do not restart its timeout.
            started_ = true;
            startedAt_ = now;
        }
        const Step s = execute(c, scene);
        // begun_ stays true here, so a pending line continues next frame with its old times and
        // gesture step.
        if (s != Step::Done) return;
        ++next_;
        begun_ = false;
        // Leaves the frame to this input; a further input line run now would overwrite the pointer
        // before the game had seen it.
        if (takesFrame(c.kind)) return;
    }
}

} // namespace app
