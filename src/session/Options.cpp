/*
 * Turns the argument list into an Options value, or into an exit status when there is nothing to
 * run. CLI11 fills the fields of one local Options while the validators defined first check the
 * raw text of an argument. A validator answers with an empty string to accept the text and with
 * the complaint to refuse it. The window size is the exception: it arrives as one word and is
 * split into two fields after the parse. A failure on any path returns no options at all, so a
 * half-filled value never reaches a front end.
 */
#include "session/Options.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <CLI/CLI.hpp>

#include "core/base/Log.hpp"

namespace session {
namespace {

// "WIDTHxHEIGHT" with each side from 16 to 16384 pixels.
bool parseWindow(const std::string& text, int& width, int& height) {
    // The first x splits the word: "1080x1920" gives "1080" and "1920". In "10x20x30" the second
    // side is "20x30", which is refused because its number stops before the end.
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    // The number must use up all its digits, so "1080px" fails, and an empty side fails because
    // from_chars finds nothing to read. A minus sign is read but then falls below 16. The side is
    // written before the range is checked, so the outputs mean nothing when the result is false.
    auto side = [](std::string_view digits, int& out) {
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
        return ec == std::errc() && end == digits.data() + digits.size() && out >= 16 && out <= 16384;
    };
    const std::string_view all(text);
    return side(all.substr(0, x), width) && side(all.substr(x + 1), height);
}

// The whole of `text` as a decimal number, as std::from_chars reads one (no leading space or plus
// sign, no hexadecimal).
bool readDecimal(const std::string& text, double& value) {
#if defined(__cpp_lib_to_chars)
    // from_chars also accepts "inf" and "nan", so a caller that needs a finite value has to test
    // for it, as kSeconds does.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
#else
    // A library without the floating-point from_chars (the browser build's).
    if (text.empty() || text.find_first_of(" \t\n+xX") != std::string::npos) return false;
    // strtod takes more spellings than from_chars does. The characters refused just above keep the
    // two branches in step: " 5", "+5" and "0x10" fail in both.
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
#endif
}

// The longest run --seconds asks for: about eleven and a half days of game time, far more than any
// soak, and few enough frames at any frame rate to count in 64 bits.
constexpr double kMaxSeconds = 1000000.0;

// A number of seconds from 0 to kMaxSeconds ("nan", "inf" and 1e18 are not).
const CLI::Validator kSeconds(
    [](std::string& text) -> std::string {
        double value = 0.0;
        if (readDecimal(text, value) && std::isfinite(value) && value >= 0.0 && value <= kMaxSeconds) return {};
        return "wants a number of seconds from 0 to 1000000, not \"" + text + "\"";
    },
    "");

// A seed is a whole number from 0 to 2^64 - 1, in digits: "-1" and 2^64 would wrap.
const CLI::Validator kSeed(
    [](std::string& text) -> std::string {
        // The value is parsed just to test the range. 18446744073709551616 is all digits, yet
        // from_chars reports it as out of range, so it is refused here.
        std::uint64_t value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        const bool digits =
            !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (digits && ec == std::errc() && end == text.data() + text.size()) return {};
        return "wants a whole number from 0 to 18446744073709551615, not \"" + text + "\"";
    },
    "");

// A settings address is one the game downloads from: http or https.
const CLI::Validator kWebAddress(
    [](std::string& text) -> std::string {
        const auto scheme = [&text](std::string_view prefix) {
            return text.size() > prefix.size() &&
                   std::equal(prefix.begin(), prefix.end(), text.begin(),
                              [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
        };
        if (scheme("http://") || scheme("https://")) return {};
        return "wants an http:// or https:// address, not \"" + text + "\"";
    },
    "");

} // namespace

ParsedOptions parseOptions(int argc, char** argv) {
    Options o;
    // Kept as text because one word fills two fields. Without --window both sides stay 0, and the
    // front end picks its own size.
    std::string window;
    CLI::App cli{"Railyard Run: a three-lane endless runner."};
    auto* headless = cli.add_flag("--headless", o.headless,
                                  "Run without a window: fixed frame time, for tests, scripts and the autopilot");
    cli.add_option("--seconds", o.seconds, "Stop after this many simulated seconds, 0 to 1000000 (0: no limit)")
        ->check(kSeconds);
    // The lower bound matters to runHeadless, which divides by this value to get its frame time.
    cli.add_option("--fps", o.fps, "Frames per second, 1 to 1000 (headless frames are exactly 1/fps)")
        ->check(CLI::Range(1, 1000));
    cli.add_option("--seed", o.seed, "Seed of the scene's random generator, 0 to 18446744073709551615")->check(kSeed);
    cli.add_option("--data-dir", o.dataDir, "Folder of the saved progress (default: $XDG_DATA_HOME/railyard)");
    cli.add_flag("--offline", o.offline, "Treat the network as unreachable");
    cli.add_option("--settings-url", o.settingsUrl, "Address of the remote settings file (none: the configured values)")
        ->check(kWebAddress);
    cli.add_option("--settings-url-backup", o.settingsUrlBackup,
                   "Fallback address of the settings file, asked when the first one gives no answer")
        ->check(kWebAddress);
    cli.add_option("--ad-codes-url", o.adCodesUrl,
                   "Address of the menu's ad-codes file, in place of the one the settings name")
        ->check(kWebAddress);
    cli.add_option("--script", o.script, "Run a scenario script (see README)")->check(CLI::ExistingFile);
    cli.add_flag("--bot", o.bot, "The autopilot plays: runs from the menu, revives with keys, plays again");
    cli.add_option("--record", o.record, "Write the run's input to FILE as a script that --script replays exactly");
    cli.add_option("--dump-state", o.dumpState, "Write the state dump at the end (FILE, or - for stdout)");
    auto* trace = cli.add_option("--trace", o.trace, "Write one line of state per frame to FILE");
    cli.add_flag("--trace-statics", o.traceStatics, "Each --trace line also holds every registered static")
        ->needs(trace);
    cli.add_option(
        "--window", window,
        "Window or headless screen size, WxH, each side 16 to 16384 (default: window 540x960, headless 1080x1920)");
    cli.add_flag("--fullscreen", o.fullscreen, "Open the window full screen (the game keeps its portrait shape)");
    auto* screenshot = cli.add_option("--screenshot", o.screenshot,
                                      "Render without a display, write a PNG of the frame at --at seconds, exit");
    auto* at = cli.add_option("--at", o.screenshotAt, "Simulated seconds at which --screenshot is taken, 0 to 1000000")
                   ->check(kSeconds);
    // The two needs calls tie --screenshot and --at together, so neither is accepted alone. The
    // pointers returned by add_option and add_flag were kept for these rules.
    screenshot->needs(at)->excludes(headless);
    at->needs(screenshot);
    cli.add_option("--log-level", o.logLevel, "debug, info, warning, error or off")
        ->check(CLI::IsMember({"debug", "info", "warning", "error", "off"}));

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so it has to be caught first. In the other order,
        // asking for help would print an error and exit with 2.
        std::fputs(cli.help().c_str(), stdout);
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& e) {
        // The message can quote words from the command line, so it passes through printable before
        // it goes to the terminal.
        std::fprintf(stderr, "railyard: %s (see --help)\n", core::Log::printable(e.what()).c_str());
        return {std::nullopt, 2};
    }
    // Given, even as an empty word, it must be a size.
    if (cli.count("--window") > 0 && !parseWindow(window, o.windowWidth, o.windowHeight)) {
        // One side may already have been written when the other fails. The whole Options value is
        // dropped here, so half a size goes no further.
        std::fprintf(stderr, "railyard: --window wants WIDTHxHEIGHT, e.g. 1080x1920, not \"%s\"\n",
                     core::Log::printable(window).c_str());
        return {std::nullopt, 2};
    }
    return {o, 0};
}

} // namespace session
