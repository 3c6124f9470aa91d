#pragma once
// The runtime's diagnostic log: one function per level, lines to stderr. Several exact log texts
// are part of the game's behaviour, so tests capture the lines and the state dump shows the last.
// Any thread may write to it: each line is printed and kept whole, in the order the lines came.

#include <string>
#include <string_view>
#include <vector>

namespace core {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

class Log {
public:
    static void debug(std::string_view line) { write(LogLevel::Debug, line); }
    static void info(std::string_view line) { write(LogLevel::Info, line); }
    static void warning(std::string_view line) { write(LogLevel::Warning, line); }
    static void error(std::string_view line) { write(LogLevel::Error, line); }
    // Writes the line as printable() shows it.
    static void write(LogLevel level, std::string_view line);

    // Text as it may leave the process (stderr, the state dump, the trace): valid UTF-8 on one
    // line. Bytes that are not UTF-8 show as \xNN; line breaks, terminal control codes and the
    // characters that reorder a line (bidirectional overrides) show as \n, \u001b, \u202e and the
    // like. Everything else, text in any language included, stays as it is.
    static std::string printable(std::string_view text);

    // Lines below this level are neither printed nor kept.
    static void setLevel(LogLevel level);
    // Parses "debug", "info", "warning", "error" or "off"; false for anything else.
    static bool parseLevel(std::string_view text, LogLevel& out);

    // Every line written (at or above the level) is also kept, newest last: the last 2000 lines, or
    // fewer when their text passes 256 KiB. Their room is made as the program starts, so a long
    // run's lines allocate nothing, except a line longer than any before it (past 256 bytes),
    // whose shown text grows the one buffer it is escaped in.
    static std::vector<std::string> lastLines(std::size_t count);
    // While capturing, nothing is printed to stderr (tests keep their output clean).
    static void setEcho(bool echo);
};

// Captures log lines for the lifetime of the object and restores the previous echo setting.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(std::string_view fragment) const;
    std::size_t count(std::string_view fragment) const;

private:
    std::size_t start_ = 0;
    bool previousEcho_ = true;
    LogLevel previousLevel_ = LogLevel::Info;
};

} // namespace core
