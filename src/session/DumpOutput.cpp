/*
 * Turns JSON into text and sends the state dump to a file or standard output, handing a failure's
 * reason back through an optional string. holdStandardStreams shares no state with the rest and
 * has to run before other files are opened.
 */
#include "session/DumpOutput.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/base/RegularFile.hpp"
#include "core/scene/StateDump.hpp"

namespace session {
namespace {

constexpr int kStandardStreams = 3; // input, output, error

std::string errnoText() { return std::strerror(errno); }

bool writeToStandardOutput(const std::string& text, std::string* why) {
    // Cleared so that a failure which sets no errno is not explained by an older error.
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // Buffered text may meet a full disk only at the flush, so fwrite's count alone proves
    // nothing.
    if (std::fflush(stdout) == 0 && written && !std::ferror(stdout)) return true;
    if (why) *why = errno ? errnoText() : "the write did not complete";
    std::clearerr(stdout);
    return false;
}

} // namespace

std::string jsonText(const nlohmann::json& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool writeStateDump(const std::string& target, core::Scene& scene, std::string* why) {
    const std::string text = jsonText(core::StateDump::build(scene), 2) + "\n";
    if (target == "-") return writeToStandardOutput(text, why);
    std::string failed;
    if (core::RegularFile::write(target, text, core::RegularFile::Kind::Asked, failed)) return true;
    if (why) *why = failed;
    return false;
}

void holdStandardStreams() {
    for (int fd = 0; fd < kStandardStreams; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int opened = ::open("/dev/null", O_RDONLY);
        // open returns the lowest free number, so with only 1 closed it yields 1, which stays
        // open.
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

} // namespace session
