// A fatal error is one line on stderr and the fatal exit status, never an uncaught exception.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/scene/Scene.hpp"
#include "session/FatalErrors.hpp"

namespace {

// Hands small functions to session::reportingFatalErrors() and compares the status it returns and
// the exact stderr text with what is expected. It all happens inside the test process, with no
// binary started.
struct Outcome {
    int status;
    std::string err;
};

Outcome run(const std::function<int()>& body) {
    // The capture has to begin before the call and is ended by reading it, so an Outcome holds
    // only the text of its own run.
    testing::internal::CaptureStderr();
    const int status = session::reportingFatalErrors(body);
    return {status, testing::internal::GetCapturedStderr()};
}

TEST(FatalErrors, AnythingThrownIsOneLineNamingItAndTheFatalStatus) {
    struct Case {
        const char* what;
        std::function<int()> body;
        const char* line;
    };
    const Case cases[] = {
        {"an unknown prefab",
         [] {
             // No prefab is registered in this scene, so looking one up by name fails.
             core::Scene scene;
             scene.instantiate("tunnel", core::Vec3(0.0f), core::Quat(1.0f, 0.0f, 0.0f, 0.0f));
             return 0;
         },
         "railyard: fatal: no prefab named \"tunnel\"\n"},
        {"a message over several lines", []() -> int { throw std::runtime_error("signal\nfailure"); },
         "railyard: fatal: signal failure\n"},
        {"something not an exception", []() -> int { throw 7; },
         "railyard: fatal: an error that says nothing about itself\n"},
    };
    for (const Case& c : cases) {
        const Outcome o = run(c.body);
        EXPECT_EQ(o.status, session::kFatalExitStatus) << c.what;
        EXPECT_EQ(o.err, c.line) << c.what;
    }
}

TEST(FatalErrors, ARunThatEndsNormallyKeepsItsStatusAndPrintsNothing) {
    // A status other than 0 shows that the function's own result is passed through, not replaced
    // by a fixed success value.
    const Outcome o = run([] { return 1; });
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "");
}

} // namespace
