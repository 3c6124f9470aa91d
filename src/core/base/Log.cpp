#include "core/base/Log.hpp"

#include <cstdio>
#include <memory>
#include <mutex>

namespace core {
namespace {

constexpr std::size_t kRecentLimit = 2000;
constexpr std::size_t kRecentText = 256 * 1024;

// The kept lines, oldest first: their text back to back in one buffer that wraps around, made
// once, and a ring of where each line lies. A new line that meets the start of the oldest ones
// pushes them out; one that no longer fits before the buffer's end starts again at its front.
class KeptLines {
public:
    KeptLines() : text_(new char[kRecentText]), spans_(kRecentLimit) {}

    std::size_t size() const { return count_; }
    std::string_view at(std::size_t i) const {
        const Span& span = spans_[(first_ + i) % kRecentLimit];
        return {text_.get() + span.offset, span.length};
    }

    // Returns how many of the oldest lines made way for this one.
    std::size_t push(std::string_view line) {
        // Each line holds one byte more than its text, so no two lines start at the same place.
        line = line.substr(0, kRecentText - 1);
        const std::size_t need = line.size() + 1;
        std::size_t dropped = 0;
        std::size_t place = end_;
        if (place + need > kRecentText) {
            dropped += dropWhileStartingIn(place, kRecentText);
            place = 0;
        }
        dropped += dropWhileStartingIn(place, place + need);
        if (count_ == kRecentLimit) dropped += dropOldest();
        line.copy(text_.get() + place, line.size());
        spans_[(first_ + count_) % kRecentLimit] = {place, line.size()};
        ++count_;
        end_ = place + need;
        return dropped;
    }

private:
    struct Span {
        std::size_t offset = 0;
        std::size_t length = 0;
    };

    // The oldest lines lie just past the newest one's end, so those that start inside the room
    // about to be written are always the oldest few.
    std::size_t dropWhileStartingIn(std::size_t from, std::size_t to) {
        std::size_t dropped = 0;
        while (count_ > 0 && spans_[first_].offset >= from && spans_[first_].offset < to)
            dropped += dropOldest();
        return dropped;
    }

    std::size_t dropOldest() {
        first_ = (first_ + 1) % kRecentLimit;
        --count_;
        return 1;
    }

    std::unique_ptr<char[]> text_;
    std::vector<Span> spans_;
    std::size_t first_ = 0;
    std::size_t count_ = 0;
    std::size_t end_ = 0; // just past the newest line
};

// Everything the log holds, behind one lock: any thread may write a line (the start-up's threads
// do), and a line is escaped, printed and kept whole before the next one starts.
struct LogState {
    LogState() { shown.reserve(256); }

    std::mutex lock;
    LogLevel level = LogLevel::Info;
    bool echo = true;
    KeptLines recent;
    std::size_t dropped = 0; // lines pushed out of `recent`, so captures can index by total count
    std::string shown;       // the line being written, escaped; its room is kept for the next
};

LogState& state() {
    static LogState s;
    return s;
}

// The kept lines' room is made as the program starts, not by the first line a run writes.
[[maybe_unused]] const LogState& kStateAtStart = state();

// With the lock held.
std::vector<std::string> keptFrom(std::size_t first) {
    const KeptLines& kept = state().recent;
    std::vector<std::string> lines;
    lines.reserve(kept.size() > first ? kept.size() - first : 0);
    for (std::size_t i = first; i < kept.size(); ++i)
        lines.emplace_back(kept.at(i));
    return lines;
}

const char* prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Off: break;
    }
    return "";
}

// With the lock held.
std::size_t totalWritten() { return state().dropped + state().recent.size(); }

// The length of the UTF-8 sequence starting at `at` and its code point; 0 when the bytes there
// are not valid UTF-8 (a stray continuation byte, an overlong form, a surrogate, past U+10FFFF).
std::size_t decodeUtf8(std::string_view text, std::size_t at, char32_t& point) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        point = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t min = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, point = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, point = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, point = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        point = (point << 6) | (byte(at + i) & 0x3F);
    }
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    return point < min || point > 0x10FFFF || surrogate ? 0 : length;
}

// Characters that would break a line in two, move a terminal's cursor or colours, or reorder what a
// reader sees (the bidirectional embeddings, overrides and isolates).
bool unsafeToShow(char32_t point) {
    const bool c0 = point < 0x20 || point == 0x7F;
    const bool c1 = point >= 0x80 && point <= 0x9F;
    const bool bidi = point == 0x061C || point == 0x200E || point == 0x200F || (point >= 0x202A && point <= 0x202E) ||
                      (point >= 0x2066 && point <= 0x2069);
    const bool lineBreak = point == 0x2028 || point == 0x2029;
    return c0 || c1 || bidi || lineBreak;
}

void appendEscape(std::string& out, char32_t point, bool rawByte) {
    static constexpr char hex[] = "0123456789abcdef";
    if (!rawByte && point == '\n') {
        out += "\\n";
    } else if (!rawByte && point == '\r') {
        out += "\\r";
    } else if (!rawByte && point == '\t') {
        out += "\\t";
    } else if (rawByte || point < 0x100) {
        out += rawByte ? "\\x" : "\\u00";
        out += hex[(point >> 4) & 0xF];
        out += hex[point & 0xF];
    } else {
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4)
            out += hex[(point >> shift) & 0xF];
    }
}

// Appends `text` to `out` as it may leave the process (see Log::printable).
void appendPrintable(std::string& out, std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        char32_t point = 0;
        const std::size_t length = decodeUtf8(text, at, point);
        if (length == 0) {
            appendEscape(out, static_cast<unsigned char>(text[at]), true);
            ++at;
            continue;
        }
        if (unsafeToShow(point)) {
            appendEscape(out, point, false);
        } else {
            out.append(text.substr(at, length));
        }
        at += length;
    }
}

} // namespace

std::string Log::printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendPrintable(out, text);
    return out;
}

void Log::write(LogLevel level, std::string_view line) {
    LogState& s = state();
    const std::lock_guard held(s.lock);
    if (level < s.level || level == LogLevel::Off) return;
    s.shown.clear();
    appendPrintable(s.shown, line);
    if (s.echo) std::fprintf(stderr, "[%s] %s\n", prefix(level), s.shown.c_str());
    s.dropped += s.recent.push(s.shown);
}

void Log::setLevel(LogLevel level) {
    const std::lock_guard held(state().lock);
    state().level = level;
}

bool Log::parseLevel(std::string_view text, LogLevel& out) {
    static constexpr std::pair<std::string_view, LogLevel> names[] = {{"debug", LogLevel::Debug},
                                                                      {"info", LogLevel::Info},
                                                                      {"warning", LogLevel::Warning},
                                                                      {"error", LogLevel::Error},
                                                                      {"off", LogLevel::Off}};
    for (const auto& [name, level] : names) {
        if (name == text) {
            out = level;
            return true;
        }
    }
    return false;
}

std::vector<std::string> Log::lastLines(std::size_t count) {
    const std::lock_guard held(state().lock);
    const std::size_t kept = state().recent.size();
    return keptFrom(kept > count ? kept - count : 0);
}

void Log::setEcho(bool echo) {
    const std::lock_guard held(state().lock);
    state().echo = echo;
}

LogCapture::LogCapture() {
    LogState& s = state();
    const std::lock_guard held(s.lock);
    start_ = totalWritten();
    previousEcho_ = s.echo;
    previousLevel_ = s.level;
    s.echo = false;
    if (s.level > LogLevel::Debug) s.level = LogLevel::Debug;
}

LogCapture::~LogCapture() {
    const std::lock_guard held(state().lock);
    state().echo = previousEcho_;
    state().level = previousLevel_;
}

std::vector<std::string> LogCapture::lines() const {
    const std::lock_guard held(state().lock);
    const std::size_t dropped = state().dropped;
    return keptFrom(start_ > dropped ? start_ - dropped : 0);
}

bool LogCapture::contains(std::string_view fragment) const { return count(fragment) > 0; }

std::size_t LogCapture::count(std::string_view fragment) const {
    std::size_t n = 0;
    for (const auto& line : lines())
        if (line.find(fragment) != std::string::npos) ++n;
    return n;
}

} // namespace core
