#pragma once
// Invariants: CORE_ASSERT(condition, "what it means") is checked in debug and sanitizer builds
// and costs nothing in release builds, where the condition is not even evaluated. A broken
// invariant is a bug of ours, not bad input: the check prints where and what, then aborts, so the
// debugger or the sanitizer shows the stack. Bad input is handled where it arrives (one log line,
// no effect), never asserted.

#if CORE_ASSERTIONS
#define CORE_ASSERT(condition, message)                                                                                \
    ((condition) ? static_cast<void>(0) : ::core::assertionFailed(#condition, message, __FILE__, __LINE__))
#else
// Unevaluated, so names used only in checks still count as used.
#define CORE_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#endif

namespace core {

[[noreturn]] void assertionFailed(const char* condition, const char* message, const char* file, int line);

} // namespace core
