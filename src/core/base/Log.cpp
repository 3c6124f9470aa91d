#include "core/base/Log.hpp"

#include <cstdio>

namespace core {
namespace {

constexpr std::size_t kRecentLimit = 2000;

struct LogState {
    LogLevel level = LogLevel::Info;
    bool echo = true;
    std::deque<std::string> recent;
    std::size_t dropped = 0; // lines pushed out of `recent`, so captures can index by total count
};

LogState& state() {
    static LogState s;
    return s;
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

} // namespace

std::string Log::printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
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
    return out;
}

void Log::write(LogLevel level, std::string_view line) {
    LogState& s = state();
    if (level < s.level || level == LogLevel::Off) return;
    std::string shown = printable(line);
    if (s.echo) std::fprintf(stderr, "[%s] %s\n", prefix(level), shown.c_str());
    s.recent.push_back(std::move(shown));
    if (s.recent.size() > kRecentLimit) {
        s.recent.pop_front();
        ++s.dropped;
    }
}

void Log::setLevel(LogLevel level) { state().level = level; }
LogLevel Log::level() { return state().level; }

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

const std::deque<std::string>& Log::recent() { return state().recent; }

std::vector<std::string> Log::lastLines(std::size_t count) {
    const auto& r = state().recent;
    const std::size_t from = r.size() > count ? r.size() - count : 0;
    return {r.begin() + static_cast<std::ptrdiff_t>(from), r.end()};
}

void Log::clearRecent() {
    state().dropped += state().recent.size();
    state().recent.clear();
}

void Log::setEcho(bool echo) { state().echo = echo; }

LogCapture::LogCapture() : start_(totalWritten()), previousEcho_(state().echo), previousLevel_(state().level) {
    state().echo = false;
    if (state().level > LogLevel::Debug) state().level = LogLevel::Debug;
}

LogCapture::~LogCapture() {
    state().echo = previousEcho_;
    state().level = previousLevel_;
}

std::vector<std::string> LogCapture::lines() const {
    const LogState& s = state();
    const std::size_t first = start_ > s.dropped ? start_ - s.dropped : 0;
    if (first >= s.recent.size()) return {};
    return {s.recent.begin() + static_cast<std::ptrdiff_t>(first), s.recent.end()};
}

bool LogCapture::contains(std::string_view fragment) const { return count(fragment) > 0; }

std::size_t LogCapture::count(std::string_view fragment) const {
    std::size_t n = 0;
    for (const auto& line : lines())
        if (line.find(fragment) != std::string::npos) ++n;
    return n;
}

} // namespace core
