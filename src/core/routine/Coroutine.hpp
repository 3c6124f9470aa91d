#pragma once
// The coroutine types routines are made of: the standard library's where it has <coroutine>, and
// where it has only <experimental/coroutine> (the library the browser build's compiler comes with,
// which that compiler accepts for C++20 coroutines) the same types from there.

#if __has_include(<coroutine>)
#include <coroutine>

namespace core::coro {
using std::coroutine_handle;
using std::suspend_always;
} // namespace core::coro
#else
#include <experimental/coroutine>

namespace core::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
} // namespace core::coro
#endif
