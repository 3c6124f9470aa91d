/*
 * Reads a scenario script into a list of commands and plays it against a running scene. Parsing
 * takes each line through words, an optional start time, a verb from the table and that verb's
 * reader, so a misspelt line is reported before anything runs. Playing is driven by beforeFrame,
 * meant to be called once per frame: it runs the current command until it is done and then moves
 * on, within the same frame unless the verb claims the frame for its input. The verb functions
 * rely on the start time and gesture step that beforeFrame keeps for the current command. A
 * failure or a quit ends the playing for good.
 */
#include "session/ScenarioScript.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include "core/base/RegularFile.hpp"
#include "core/platform/Platform.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/StateDump.hpp"
#include "core/scene/Statics.hpp"
#include "core/services/SavedStore.hpp"
#include "core/ui/Widget.hpp"
#include "core/ui/WidgetSystem.hpp"
#include "game/Vocabulary.hpp"
#include "session/DumpOutput.hpp"

namespace session {
namespace {

using Command = ScenarioScript::Command;
using Op = ScenarioScript::Op;
using Step = ScenarioScript::Step;
using Word = ScenarioScript::Word;
using Args = std::span<const Word>;

constexpr double kClockTolerance = 1e-6;
// The clock adds up single-precision frame times, so after t seconds it may stand about t x 2^-24
// off the time a frame began at counted in whole frames (as a recording writes it); a line is due
// once the clock is that close to its time, so it runs in its own frame however long the run.
constexpr double kClockDrift = 1.0 / (1 << 22);

// The slack grows with the time asked for. At 1000 s it is 0.000001 + 1000 / 4194304, about
// 0.00024 s, which is still far below a frame of 1/60 s. Near zero the fixed part dominates.
bool reached(double now, double at) { return now + kClockTolerance + at * kClockDrift >= at; }
constexpr int kSwipeMoveFrames = 4; // a swipe moves a quarter of the width over this many frames
// Both prefixes include the dot, so a path such as "savedgame" does not match. readSet and set
// share them and must agree on the split.
constexpr std::string_view kSavedPrefix = "saved.";
constexpr std::string_view kStaticsPrefix = "statics.";
// A script is a short text file: anything larger, or anything that is not a regular file (a pipe
// that never ends, a device such as /dev/zero), is refused before it is read.
constexpr std::size_t kMaxScriptBytes = 1024 * 1024;
// The wording of kMaxScriptBytes for the error message; change the two together.
constexpr const char* kMaxScriptText = "1 MiB";
constexpr std::size_t kMaxLineBytes = 4096;
// A word the reader does not know is quoted back up to this many bytes.
constexpr std::size_t kEchoBytes = 40;

// A word of 50 bytes comes back as its first 40 followed by "... (50 bytes)", which keeps an error
// to a readable length.
std::string echo(const std::string& word) {
    return word.size() <= kEchoBytes ? word
                                     : word.substr(0, kEchoBytes) + "... (" + std::to_string(word.size()) + " bytes)";
}

// Splits a line into words; "quoted text" is one word; # starts a comment outside quotes.
bool tokenize(const std::string& line, std::vector<Word>& out, std::string& error) {
    // Carriage return counts as blank, so a script with Windows line ends reads the same: getline
    // leaves the \r at the end of the line.
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (blank(c)) {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            // There is no escape character, so quoted text cannot contain a quote. An empty pair
            // of quotes still gives a word, an empty one marked as quoted.
            const std::size_t end = line.find('"', i + 1);
            if (end == std::string::npos) {
                error = "unterminated quoted text";
                return false;
            }
            out.push_back({line.substr(i + 1, end - i - 1), true});
            i = end + 1;
        } else {
            std::size_t end = i;
            // A quote in the middle of a word does not end it: ab"c is one word. A # does, so
            // quit#now reads as quit and a comment.
            while (end < line.size() && !blank(line[end]) && line[end] != '#')
                ++end;
            out.push_back({line.substr(i, end - i), false});
            i = end;
        }
    }
    return true;
}

// strtod must consume the whole word, so "5s" fails, while a leading plus is accepted, which the
// +D of spawn depends on. The finite test refuses "inf", "nan" and overflow such as 1e999. The
// output may be written even when the result is false.
bool number(const std::string& word, double& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return end == word.c_str() + word.size() && std::isfinite(out);
}

// For coordinates: a quoted "5" is text and is refused. The size is tested before the cast because
// converting a double beyond float's range is undefined.
bool number(const Word& word, float& out) {
    double d = 0.0;
    if (word.quoted || !number(word.text, d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

// Quoting decides the type: 5 becomes a number and "5" a string, and the two never compare equal.
// Numbers are held as double, even whole ones. A bare word that is no keyword or number becomes a
// string, so simple text needs no quotes.
nlohmann::json literal(const Word& word) {
    if (word.quoted) return word.text;
    if (word.text == "true") return true;
    if (word.text == "false") return false;
    if (word.text == "null") return nullptr;
    double d = 0.0;
    if (number(word.text, d)) return d;
    return word.text;
}

// Puts the quotes back, so that a failure message shows whether a number or a text was expected.
std::string asWritten(const Word& word) { return word.quoted ? "\"" + word.text + "\"" : word.text; }

// Seconds as a person writes them: 0.5, 30, 0.001.
std::string seconds(double s) {
    // A stream drops trailing zeros, where std::to_string would print 0.500000.
    std::ostringstream out;
    out << s;
    return out.str();
}

// Serves both ways: lookup reads an operator from a script and opText writes it back into a
// message.
constexpr std::pair<std::string_view, Op> kOps[] = {{"==", Op::Eq}, {"!=", Op::Ne}, {"<", Op::Lt},
                                                    {"<=", Op::Le}, {">", Op::Gt},  {">=", Op::Ge}};

std::string_view opText(Op op) {
    for (const auto& [text, o] : kOps)
        if (o == op) return text;
    return "?";
}

constexpr std::pair<std::string_view, core::Key> kKeys[] = {{"escape", core::Key::Escape}, {"left", core::Key::Left},
                                                            {"right", core::Key::Right},   {"up", core::Key::Up},
                                                            {"down", core::Key::Down},     {"space", core::Key::Space}};

// Unit vectors with y pointing up; swipe scales them to its reach in pixels.
constexpr std::pair<std::string_view, core::Vec2> kDirections[] = {
    {"left", {-1.0f, 0.0f}}, {"right", {1.0f, 0.0f}}, {"up", {0.0f, 1.0f}}, {"down", {0.0f, -1.0f}}};

// The output is left untouched when the word is not in the table.
template <class T, std::size_t N>
bool lookup(const std::pair<std::string_view, T> (&table)[N], std::string_view word, T& out) {
    for (const auto& [text, value] : table) {
        if (text == word) {
            out = value;
            return true;
        }
    }
    return false;
}

// --- reading the words of each verb ------------------------------------------------------------

bool readNothing(Args args, Command&, std::string&) { return args.empty(); }

bool readName(Args args, Command& c, std::string&) {
    if (args.size() != 1) return false;
    c.path = args[0].text;
    return true;
}

// PATH OP VALUE, the start of wait-until and expect.
bool readCondition(Args args, Command& c, std::string& detail) {
    // The count is tested first, because the operator is read from the second word.
    if (args.size() < 3 || !lookup(kOps, args[1].text, c.op)) {
        detail = "OP is one of == != < <= > >=";
        return false;
    }
    c.path = args[0].text;
    c.value = literal(args[2]);
    c.written = asWritten(args[2]);
    return true;
}

// A non-negative number of seconds (or units) after a keyword.
bool readLimit(Args args, std::string_view keyword, double& out) {
    return args.size() == 2 && args[0].text == keyword && number(args[1].text, out) && out >= 0.0;
}

bool readWaitUntil(Args args, Command& c, std::string& detail) {
    // The && guarantees at least three words before subspan(3) is taken. The timeout is required,
    // so a wait cannot be written without an end.
    return readCondition(args, c, detail) && readLimit(args.subspan(3), "timeout", c.timeout);
}

bool readExpect(Args args, Command& c, std::string& detail) {
    if (!readCondition(args, c, detail)) return false;
    // With exactly three words the tolerance keeps its default; any further words must be the
    // keyword and a number that is not negative.
    return args.size() == 3 || readLimit(args.subspan(3), "tolerance", c.tolerance);
}

bool readDirection(Args args, Command& c, std::string&) {
    return args.size() == 1 && lookup(kDirections, args[0].text, c.point);
}

bool readPoint(Args args, Command& c, std::string& detail) {
    if (args.size() == 2 && number(args[0], c.point.x) && number(args[1], c.point.y)) return true;
    detail = "X and Y in screen pixels";
    return false;
}

bool readKey(Args args, Command& c, std::string&) { return args.size() == 1 && lookup(kKeys, args[0].text, c.key); }

bool readSet(Args args, Command& c, std::string& detail) {
    if (args.size() != 2) return false;
    c.path = args[0].text;
    c.value = literal(args[1]);
    const std::string_view path = c.path;
    // Anything after "saved." is taken as the key, dots included, but an empty key is refused.
    if (path.starts_with(kSavedPrefix) && path.size() > kSavedPrefix.size()) return true;
    if (path.starts_with(kStaticsPrefix)) {
        const std::string_view rest = path.substr(kStaticsPrefix.size());
        const std::size_t dot = rest.find('.');
        // Exactly one dot with text on both sides is wanted. "statics.Foo.bar" leaves "Foo.bar"
        // and passes; "statics.Foo", "statics.Foo." and "statics.A.b.c" are refused. setStatic
        // counts on this and does not test for the dot again.
        if (dot != std::string_view::npos && dot > 0 && dot + 1 < rest.size() &&
            rest.find('.', dot + 1) == std::string_view::npos)
            return true;
    }
    detail = "only saved.KEY or statics.CLASS.FIELD can be set, not " + c.path;
    return false;
}

// NAME X Y Z, where Z may be +D: D ahead of the runner.
bool readSpawn(Args args, Command& c, std::string& detail) {
    // Set up front so that each refusal below carries the hint; parse ignores the text when the
    // reader succeeds.
    detail = "X Y Z in world units; Z may be +D, D ahead of the runner";
    if (args.size() != 4) return false;
    c.path = args[0].text;
    // The sign itself selects the meaning: 30 is a world position, +30 a distance from the runner.
    // The number reader takes the plus along, so place.z is 30 in both cases.
    c.aheadOfRunner = !args[3].quoted && args[3].text.starts_with('+');
    return number(args[1], c.place.x) && number(args[2], c.place.y) && number(args[3], c.place.z);
}

// --- what set writes to ------------------------------------------------------------------------

// "set saved.KEY VALUE": numbers are saved as integers, quoted values as strings.
std::string setSaved(const std::string& key, const nlohmann::json& value) {
    core::SavedStore* store = core::SavedStore::instance();
    if (!store) return "no saved store is open";
    if (value.is_string()) return store->setString(key, value.get<std::string>()) ? "" : "the saved store refused it";
    if (value.is_number()) {
        const double number = value.get<double>();
        // The range is tested before the cast, which would be undefined for a value outside int.
        // 3.0 is saved as 3, while 2.5, true and null fall through to the error below.
        if (number == std::trunc(number) && number >= std::numeric_limits<int>::min() &&
            number <= std::numeric_limits<int>::max())
            return store->setInt(key, static_cast<int>(number)) ? "" : "the saved store refused it";
    }
    return "a saved value is a whole number that fits an int, or a quoted text, not " + jsonText(value);
}

// "set statics.CLASS.FIELD VALUE" (the path's shape was checked when the line was read).
std::string setStatic(std::string_view classAndField, const nlohmann::json& value) {
    const std::size_t dot = classAndField.find('.');
    return core::Statics::set(classAndField.substr(0, dot), classAndField.substr(dot + 1), value);
}

// A null pointer means that the path was not found, which is different from a path holding the
// value null.
std::string show(const nlohmann::json* v) { return v ? jsonText(*v) : std::string("(no such path in the state)"); }

std::string prefabList(const core::Scene& scene) {
    std::string list;
    for (const std::string_view name : scene.prefabNames())
        list += (list.empty() ? "" : ", ") + std::string(name);
    return list.empty() ? "none" : list;
}

} // namespace

std::span<const ScenarioScript::Verb> ScenarioScript::verbs() {
    using S = ScenarioScript;
    // Each row gives the verb's name, its usage text, whether it takes the frame, its reader and
    // its action. The verbs that take the frame are those that set the pointer or press a key, so
    // a second one cannot overwrite the first before the scene ticks. The table is static because
    // commands keep pointers to its rows.
    static const Verb table[] = {
        {"wait-until", "wait-until PATH OP VALUE timeout SECONDS", false, readWaitUntil, &S::waitUntil},
        {"expect", "expect PATH OP VALUE [tolerance T]", false, readExpect, &S::expect},
        {"click", "click NAME", true, readName, &S::click},
        {"swipe", "swipe left|right|up|down", true, readDirection, &S::swipe},
        {"press", "press X Y", true, readPoint, &S::press},
        {"move", "move X Y", true, readPoint, &S::move},
        {"release", "release X Y", true, readPoint, &S::release},
        {"tap", "tap X Y", true, readPoint, &S::tap},
        {"key", "key escape|left|right|up|down|space", true, readKey, &S::key},
        {"background", "background", false, readNothing, &S::background},
        {"foreground", "foreground", false, readNothing, &S::foreground},
        {"set", "set saved.KEY|statics.CLASS.FIELD VALUE", false, readSet, &S::set},
        {"spawn", "spawn NAME X Y Z|+D", false, readSpawn, &S::spawn},
        {"dump", "dump FILE|-", false, readName, &S::dump},
        {"quit", "quit", false, readNothing, &S::quit},
    };
    return table;
}

// Returns null for an unknown name, which parse turns into an error quoting the word.
const ScenarioScript::Verb* ScenarioScript::findVerb(std::string_view name) {
    for (const Verb& v : verbs())
        if (v.name == name) return &v;
    return nullptr;
}

std::optional<ScenarioScript> ScenarioScript::load(const std::string& file, std::string& error) {
    // A pipe with no writer is refused instead of waited on.
    const core::RegularFile::Contents text = core::RegularFile::read(file, kMaxScriptBytes);
    // Every failure of the read becomes a message that starts with the file name; only a complete
    // read goes on to parse, which adds line numbers to its own errors.
    switch (text.failure) {
    case core::RegularFile::Failure::None: return parse(text.bytes, file, error);
    case core::RegularFile::Failure::CannotOpen: error = file + ": cannot open the script: " + text.why(); break;
    case core::RegularFile::Failure::NotARegularFile:
        error = file + ": a script is a regular file, and this is not one";
        break;
    case core::RegularFile::Failure::TooLarge: error = file + ": the script is larger than " + kMaxScriptText; break;
    case core::RegularFile::Failure::CannotRead: error = file + ": cannot read the script: " + text.why(); break;
    }
    return std::nullopt;
}

// All or nothing: the first bad line gives up the whole script, so a script that loads has had
// each of its lines accepted by a reader. Lines are counted from 1, including blank ones and
// comments, to match what an editor shows.
std::optional<ScenarioScript> ScenarioScript::parse(const std::string& text, const std::string& name,
                                                    std::string& error) {
    ScenarioScript script;
    script.name_ = name;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    // Returns nullopt so that a caller can report and leave in one statement. It captures the line
    // number by reference and therefore names the line being read.
    auto refuse = [&](const std::string& why) {
        error = name + ":" + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (line.size() > kMaxLineBytes)
            return refuse("the line is longer than " + std::to_string(kMaxLineBytes) + " bytes");
        std::vector<Word> words;
        std::string why;
        if (!tokenize(line, words, why)) return refuse(why);
        if (words.empty()) continue;
        Command c;
        c.line = lineNumber;
        c.text = line.substr(0, line.find('#'));
        while (!c.text.empty() && (c.text.back() == ' ' || c.text.back() == '\t' || c.text.back() == '\r'))
            c.text.pop_back();
        Args rest(words);
        if (rest[0].text == "at" || rest[0].text == "after") {
            c.absolute = rest[0].text == "at";
            // Three words are the least, since a command must follow the time. That also keeps
            // rest[0] valid after the two words are cut off: "at 12.5 quit" leaves "quit".
            if (rest.size() < 3 || !number(rest[1].text, c.delay) || c.delay < 0.0)
                return refuse("usage: " + rest[0].text + " SECONDS COMMAND");
            rest = rest.subspan(2);
        }
        c.verb = findVerb(rest[0].text);
        if (!c.verb) return refuse("unknown command \"" + echo(rest[0].text) + "\"");
        // The reader sees just the words after the verb. It fills the command and may explain a
        // refusal in why, which is added to the usage in brackets.
        if (!c.verb->read(rest.subspan(1), c, why))
            return refuse("usage: " + std::string(c.verb->usage) + (why.empty() ? "" : " (" + why + ")"));
        script.commands_.push_back(std::move(c));
    }
    return script;
}

// Records the failure and returns Failed, so a verb can end with "return fail(...)". The flag it
// sets is what keeps beforeFrame from running any further command.
Step ScenarioScript::fail(const Command& c, const std::string& message) {
    failed_ = true;
    failure_ = name_ + ":" + std::to_string(c.line) + ": " + c.text + ": " + message;
    return Step::Failed;
}

bool ScenarioScript::holds(const Command& c, const nlohmann::json& actual, std::string& why) const {
    const nlohmann::json& want = c.value;
    // The tolerance widens ==, <= and >= and narrows !=, while < and > ignore it. With 10 wanted,
    // a tolerance of 0.5 and an actual 10.4, == and <= hold, and != and < do not.
    if (actual.is_number() && want.is_number()) {
        const double a = actual.get<double>(), b = want.get<double>();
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
    // For values that are not both numbers the JSON comparison decides. Different types, such as a
    // text and a number, are unequal, so != holds for them.
    if (c.op == Op::Eq) return actual == want;
    if (c.op == Op::Ne) return actual != want;
    // Texts are ordered byte by byte, so "10" comes before "9".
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
    // Ordering mixed types, or types such as true and null, never holds; the reason goes into the
    // failure message.
    why = std::string("cannot order ") + actual.type_name() + " against " + want.type_name();
    return false;
}

// Plays one point per call and relies on being called again on the next frame while it returns
// Pending. The caller rebuilds the points each time; the position in the list survives in
// gestureStep_. Two points make a press on one frame and a release on the next.
Step ScenarioScript::gesture(core::Scene& scene, std::span<const core::Vec2> points) {
    // points: press at the first, move through the middle ones, release at the last
    const int last = static_cast<int>(points.size()) - 1;
    const int step = gestureStep_++;
    scene.input().setPointer(points[static_cast<std::size_t>(step)], step < last);
    return step < last ? Step::Pending : Step::Done;
}

// --- what each verb does -------------------------------------------------------------------------

Step ScenarioScript::waitUntil(Command& c, core::Scene& scene) { return check(c, scene, true); }

Step ScenarioScript::expect(Command& c, core::Scene& scene) { return check(c, scene, false); }

// Shared by wait-until and expect, which differ only in whether a condition that does not hold may
// be tried again.
Step ScenarioScript::check(const Command& c, core::Scene& scene, bool waiting) {
    const nlohmann::json state = core::StateDump::buildFor(scene, c.path);
    // The pointer refers into state, which must stay alive until the message is built.
    const nlohmann::json* actual = core::StateDump::lookup(state, c.path);
    std::string why;
    // Tested before the timeout, so a condition that comes true on the last frame still counts,
    // and a timeout of 0 still gets one try. While waiting, a missing path is treated like a
    // condition that does not hold yet, as it may appear later.
    if (actual && holds(c, *actual, why)) return Step::Done;
    // The time runs from the command's start and not from the end of the line before, so an at or
    // after delay is not part of it. Started at 10 s with a timeout of 2, it is pending at 11.9 s
    // and fails at 12 s.
    if (waiting && scene.time().realTime - startedAt_ + kClockTolerance < c.timeout) return Step::Pending;
    std::string message = waiting ? "timed out after " + seconds(c.timeout) + " s: " : "";
    message += c.path + " expected " + std::string(opText(c.op)) + " " + c.written;
    if (c.tolerance > 0.0) message += " (tolerance " + seconds(c.tolerance) + ")";
    message += ", actual " + show(actual);
    if (!why.empty()) message += " (" + why + ")";
    return fail(c, message);
}

Step ScenarioScript::click(Command& c, core::Scene& scene) {
    // Looked up on both frames of the click, so the release lands on the button's current centre
    // if it has moved since the press.
    const core::Button* button = core::WidgetSystem::findButton(scene, c.path);
    if (!button) return fail(c, "no visible, interactable button named \"" + c.path + "\"");
    const core::Vec2 centre = core::WidgetSystem::screenRect(scene, *button).centre();
    const core::Vec2 points[] = {centre, centre};
    return gesture(scene, points);
}

Step ScenarioScript::swipe(Command& c, core::Scene& scene) {
    // Press at the screen centre, move a quarter of the width over the next frames, release.
    const core::Vec2 centre(scene.input().screenWidth() * 0.5f, scene.input().screenHeight() * 0.5f);
    // Taken from the width for vertical swipes too. On a screen 1080 wide the reach is 270, so a
    // swipe to the right goes from x = 540 through 607.5, 675 and 742.5 to 810.
    const float reach = scene.input().screenWidth() * 0.25f;
    core::Vec2 points[kSwipeMoveFrames + 2];
    points[0] = centre;
    for (int i = 1; i <= kSwipeMoveFrames; ++i)
        points[i] = centre + c.point * (reach * static_cast<float>(i) / kSwipeMoveFrames);
    // The release repeats the last position and adds no movement. With the press and the four
    // moves the swipe takes six frames.
    points[kSwipeMoveFrames + 1] = points[kSwipeMoveFrames];
    return gesture(scene, points);
}

Step ScenarioScript::press(Command& c, core::Scene& scene) {
    // Done at once with the pointer left down, so that later move and release lines can build a
    // drag with its own timing.
    scene.input().setPointer(c.point, true);
    return Step::Done;
}

Step ScenarioScript::move(Command& c, core::Scene& scene) {
    // Passes on the held state as it is: a drag after press, a plain pointer move otherwise.
    scene.input().setPointer(c.point, scene.input().pointerHeld());
    return Step::Done;
}

Step ScenarioScript::release(Command& c, core::Scene& scene) {
    scene.input().setPointer(c.point, false);
    return Step::Done;
}

Step ScenarioScript::tap(Command& c, core::Scene& scene) {
    // The same point twice: down on the first frame, up on the second.
    const core::Vec2 points[] = {c.point, c.point};
    return gesture(scene, points);
}

Step ScenarioScript::key(Command& c, core::Scene& scene) {
    scene.input().pressKey(c.key);
    return Step::Done;
}

Step ScenarioScript::background(Command&, core::Scene& scene) {
    // This verb does not take the frame, so the lines after it can run before the scene ticks
    // again.
    core::Platform::instance().enterBackground(scene);
    return Step::Done;
}

Step ScenarioScript::foreground(Command&, core::Scene& scene) {
    core::Platform::instance().enterForeground(scene);
    return Step::Done;
}

Step ScenarioScript::set(Command& c, core::Scene&) {
    const std::string_view path = c.path;
    // readSet let through these two prefixes alone, so a path that is not saved must be a static.
    // Both setters return an empty text on success.
    const std::string error = path.starts_with(kSavedPrefix) ? setSaved(c.path.substr(kSavedPrefix.size()), c.value)
                                                             : setStatic(path.substr(kStaticsPrefix.size()), c.value);
    return error.empty() ? Step::Done : fail(c, error);
}

Step ScenarioScript::spawn(Command& c, core::Scene& scene) {
    const core::Prefab* prefab = scene.prefab(c.path);
    if (!prefab) return fail(c, "no template named \"" + c.path + "\" (templates: " + prefabList(scene) + ")");
    core::Vec3 at = c.place;
    if (c.aheadOfRunner) {
        // The runner is looked up when the command runs, so the distance counts from where it
        // stands at that moment. With the runner at z = 120, +30 places the copy at z = 150; X and
        // Y stay as written.
        const core::SceneObject* runner = scene.findIncludingInactive(names::Player);
        if (!runner) return fail(c, "no runner to place the copy ahead of");
        at.z += runner->position().z;
    }
    scene.instantiate(*prefab, at, core::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    return Step::Done;
}

Step ScenarioScript::dump(Command& c, core::Scene& scene) {
    std::string why;
    return writeStateDump(c.path, scene, &why) ? Step::Done
                                               : fail(c, "cannot write the state dump to " + c.path + ": " + why);
}

Step ScenarioScript::quit(Command&, core::Scene&) {
    // The loop in beforeFrame tests this flag, so lines after quit do not run, even in the same
    // frame.
    quit_ = true;
    return Step::Done;
}

// Commands run strictly in order. A line still waiting for its time holds back the ones after it,
// even if their own time has passed.
void ScenarioScript::beforeFrame(core::Scene& scene) {
    const double now = scene.time().realTime;
    while (!failed_ && !quit_ && next_ < commands_.size()) {
        Command& c = commands_[next_];
        // A command passes two marks: begun when it becomes the current one, which fixes the time
        // it is due, and started when that time is reached. "after 2" on a command that comes up
        // at 5 s is due at 7 s; "at 2" is already due and runs at once.
        if (!begun_) {
            begun_ = true;
            started_ = false;
            readyAt_ = c.absolute ? c.delay : now + c.delay;
            gestureStep_ = 0;
        }
        if (!reached(now, readyAt_)) return;
        if (!started_) {
            started_ = true;
            // Set once per command, on its first run, because check measures the timeout from
            // here.
            startedAt_ = now;
        }
        // Pending leaves next_ in place, so the same command runs again on the next frame with its
        // gesture step kept. A failed one stays current too, but is not run again.
        if ((this->*c.verb->run)(c, scene) != Step::Done) return;
        ++next_;
        begun_ = false;
        // Ends the frame's commands once the input is set, so the scene ticks with it before
        // another line can change it.
        if (c.verb->takesFrame) return;
    }
}

} // namespace session
