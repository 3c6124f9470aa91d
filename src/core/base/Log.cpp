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

} // namespace

void Log::write(LogLevel level, std::string_view line) {
    LogState& s = state();
    if (level < s.level || level == LogLevel::Off) return;
    if (s.echo) std::fprintf(stderr, "[%s] %.*s\n", prefix(level), static_cast<int>(line.size()), line.data());
    s.recent.emplace_back(line);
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
