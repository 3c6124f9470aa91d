#pragma once
// Runs a piece of a test in a child process and brings back what it reports, as JSON: for what
// must happen in another process (a lock that is another program's) or to a process on its own
// (permissions given up, a file system of its own, limits on its writes). Fork before anything of
// the parent starts a thread: the child has only the forking thread.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace testsupport {

// What `body` returned in the child, or {"failed": why} when the child did not report.
inline nlohmann::json inChild(const std::function<nlohmann::json()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return {{"failed", "no pipe"}};
    const pid_t child = ::fork();
    if (child < 0) return {{"failed", "no fork"}};
    if (child == 0) {
        ::close(fds[0]);
        const std::string text = body().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        const bool sent = ::write(fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(sent ? 0 : 3);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty())
        return {{"failed", "the child ended with status " + std::to_string(status)}};
    return nlohmann::json::parse(text, nullptr, false);
}

// Root passes every permission check; a child that must meet a read-only folder or file gives
// that up.
inline void dropPermissionOverride() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    ::syscall(SYS_capget, &header, data);
    const unsigned overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    data[0].effective &= ~overrides;
    data[0].permitted &= ~overrides;
    ::syscall(SYS_capset, &header, data);
}

} // namespace testsupport
