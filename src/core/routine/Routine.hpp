#pragma once
// Timed routines: C++20 coroutines owned by a behaviour. Starting one runs its first step at once,
// inside the starting call, up to its first wait. Every wait begun in frame N ends in frame N+1 at
// the earliest. A routine ends when it returns or when its owner is deactivated or destroyed. A
// routine that throws ends there: the scheduler logs what it threw, once, naming its owner, and
// every other routine goes on.
//
//   Routine Door::Swing() {
//       for (int i = 0; i < 20; ++i) { ...; co_await WaitSeconds{0.01f}; }
//   }
//   startRoutine(Swing());

#include <cstdint>
#include <exception>
#include <functional>

#include "core/base/Pool.hpp"
#include "core/routine/Coroutine.hpp"

namespace core {

class RoutineScheduler;
struct RoutineRecord;

// Which routine: a start counter, unique for the scene's life. 0 is "none".
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind { None, ScaledSeconds, RealSeconds, NextFrame, PhysicsStep, Until, Routine };

class Routine {
public:
    struct promise_type {
        RoutineRecord* record = nullptr;
        // What the routine threw: it ends there, and the scheduler reports it.
        std::exception_ptr failure;

        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { failure = std::current_exception(); }

        static void* operator new(std::size_t size) { return Pool::allocate(size); }
        static void operator delete(void* block, std::size_t size) noexcept { Pool::release(block, size); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to the scheduler.
    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    Handle handle_ = nullptr;
};

namespace detail {
// Records the wait in the routine's scheduler record; defined in RoutineScheduler.cpp.
void beginWait(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> until, RoutineHandle awaited);

template <WaitKind K> struct SimpleWait {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { beginWait(h, K, seconds, {}, {}); }
    void await_resume() const noexcept {}
};
} // namespace detail

// Seconds of scaled time; never ends before the next frame nor while the time scale is 0.
struct WaitSeconds : detail::SimpleWait<WaitKind::ScaledSeconds> {
    explicit WaitSeconds(double s) { seconds = s; }
};
// Seconds of real (unscaled) time.
struct WaitRealSeconds : detail::SimpleWait<WaitKind::RealSeconds> {
    explicit WaitRealSeconds(double s) { seconds = s; }
};
// Seconds of real time when `realTime`, else of scaled time: for what keeps one clock or the
// other as it is set up (an animation that also plays while the game is paused).
struct WaitSecondsOn {
    double seconds = 0.0;
    bool realTime = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::beginWait(h, realTime ? WaitKind::RealSeconds : WaitKind::ScaledSeconds, seconds, {}, {});
    }
    void await_resume() const noexcept {}
};
// The next frame, after that frame's updates.
struct WaitNextFrame : detail::SimpleWait<WaitKind::NextFrame> {};
// The next physics step (in a later frame), after that step's fixed updates.
struct WaitPhysicsStep : detail::SimpleWait<WaitKind::PhysicsStep> {};

// Until a condition holds, checked once per frame after the updates (async operations: HTTP).
struct WaitUntil {
    std::function<bool()> ready;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::beginWait(h, WaitKind::Until, 0.0, std::move(ready), {}); }
    void await_resume() const noexcept {}
};

// Until another routine has ended.
struct WaitRoutine {
    RoutineHandle routine;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::beginWait(h, WaitKind::Routine, 0.0, {}, routine); }
    void await_resume() const noexcept {}
};

} // namespace core
