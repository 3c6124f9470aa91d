/*
 * Keeps each started coroutine in a record on one start-ordered list and resumes it when its wait
 * is over. A co_await inside a routine lands in beginWait, which writes the wait into the record;
 * resumePhysicsStep and resumeFrame later walk the list and resume the routines that are due.
 * Ending a routine destroys its coroutine frame but only marks the record killed. compact deletes
 * such records after a pass, so routine code can start or stop others while the list is being
 * walked.
 */
#include "core/routine/RoutineScheduler.hpp"

#include <algorithm>

#include "core/base/Assert.hpp"
#include "core/base/Log.hpp"
#include "core/base/Time.hpp"

namespace core {
namespace {

// Scaled and real waits compare clocks that advance by sums of frame times; a wait of exactly a
// whole number of frames (0.2 s at 60 frames a second) must end on that frame, not one later.
constexpr double kClockTolerance = 1e-6;

} // namespace

namespace detail {
void beginWait(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> until, RoutineHandle awaited) {
    RoutineRecord* r = h.promise().record;
    r->scheduler->beginWait(*r, kind, seconds, std::move(until), awaited);
}
} // namespace detail

RoutineScheduler::~RoutineScheduler() {
    for (RoutineRecord* r : routines_) {
        // The handle is null once finish has run, so no frame is destroyed twice.
        if (r->handle) r->handle.destroy();
        delete r;
    }
}

RoutineHandle RoutineScheduler::start(Behaviour& owner, Routine routine) {
    auto* r = new RoutineRecord();
    r->handle = routine.release();
    if (!r->handle) {
        delete r;
        return {};
    }
    r->owner = &owner;
    r->id = RoutineHandle{nextId_++};
    r->scheduler = this;
    // Must precede resume: the first co_await finds its record through the promise.
    r->handle.promise().record = r;
    routines_.push_back(r);
    const RoutineHandle id = r->id;
    resume(*r);
    // A routine that ends within its first step still yields a non-zero handle, for which
    // isRunning is already false.
    return id;
}

void RoutineScheduler::reserve(std::size_t more) { routines_.reserve(routines_.size() + more); }

void RoutineScheduler::beginWait(RoutineRecord& r, WaitKind kind, double seconds, std::function<bool()> ready,
                                 RoutineHandle awaited) {
    r.wait = kind;
    r.minFrame = time_.frame + 1;
    r.ready = std::move(ready);
    r.awaited = awaited;
    // At time 3.0 a wait of 0.5 gives 3.5; a zero or negative wait is held back by minFrame alone.
    if (kind == WaitKind::ScaledSeconds) r.until = time_.time + seconds;
    if (kind == WaitKind::RealSeconds) r.until = time_.realTime + seconds;
}

void RoutineScheduler::resume(RoutineRecord& r) {
    CORE_ASSERT(!r.running && !r.killed, "a routine is resumed only while it waits");
    r.running = true;
    r.wait = WaitKind::None;
    ++resumeDepth_;
    r.handle.resume(); // never throws: a throwing routine keeps its failure in its promise
    --resumeDepth_;
    r.running = false;
    // Reported before finish, because the failure lives in the promise, which goes with the frame.
    if (r.handle.promise().failure) reportFailure(r);
    if (r.killed || r.handle.done()) finish(r);
}

void RoutineScheduler::reportFailure(const RoutineRecord& r) const {
    std::string what;
    try {
        std::rethrow_exception(r.handle.promise().failure);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "something that is not an exception";
    }
    Log::error("a routine of " + ownerName_(*r.owner) + " threw and was ended: " + what);
}

void RoutineScheduler::finish(RoutineRecord& r) {
    if (r.handle) {
        r.handle.destroy();
        r.handle = nullptr;
    }
    r.killed = true;
    r.ready = nullptr;
}

void RoutineScheduler::kill(RoutineRecord& r) {
    if (r.killed) return;
    r.killed = true;
    if (!r.running) finish(r); // a running routine is finished when it next suspends
}

void RoutineScheduler::stop(RoutineHandle handle) {
    for (RoutineRecord* r : routines_) {
        if (r->id == handle) {
            kill(*r);
            return;
        }
    }
}

void RoutineScheduler::stopAll(const Behaviour& owner) {
    for (RoutineRecord* r : routines_)
        if (r->owner == &owner) kill(*r);
}

bool RoutineScheduler::isRunning(RoutineHandle handle) const {
    if (!handle) return false;
    for (const RoutineRecord* r : routines_)
        if (r->id == handle) return !r->killed;
    return false;
}

bool RoutineScheduler::waitOver(const RoutineRecord& r) const {
    if (r.killed || r.running || time_.frame < r.minFrame) return false;
    switch (r.wait) {
    case WaitKind::NextFrame: return true;
    case WaitKind::ScaledSeconds: return time_.timeScale > 0.0f && time_.time + kClockTolerance >= r.until;
    case WaitKind::RealSeconds: return time_.realTime + kClockTolerance >= r.until;
    case WaitKind::Until: return !r.ready || r.ready();
    // An awaited routine that ended earlier in this pass already counts as over; one that ends
    // later in it is noticed next frame. An empty handle counts as ended.
    case WaitKind::Routine: return !isRunning(r.awaited);
    case WaitKind::PhysicsStep:
    case WaitKind::None: return false;
    }
    return false;
}

void RoutineScheduler::resumePhysicsStep() {
    // Routines started during this pass are not resumed by it (their waits begin in this frame).
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineRecord& r = *routines_[i];
        // With several steps in one frame, a routine that waits again after the first gets
        // minFrame N+1, so the later steps pass it by.
        if (!r.killed && !r.running && r.wait == WaitKind::PhysicsStep && time_.frame >= r.minFrame) resume(r);
    }
    compact();
}

void RoutineScheduler::resumeFrame() {
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Indexed because a routine started by resume may reallocate the list; the records
        // themselves stay where they are.
        RoutineRecord& r = *routines_[i];
        if (r.wait != WaitKind::PhysicsStep && waitOver(r)) resume(r);
    }
    compact();
}

void RoutineScheduler::compact() {
    CORE_ASSERT(resumeDepth_ >= 0, "resumes and their returns pair up");
    // Inside a resume, an outer pass still holds an index and a record reference that erasing
    // would upset.
    if (resumeDepth_ > 0) return;
    auto dead = [](RoutineRecord* r) {
        if (!r->killed || r->running) return false;
        // remove_if tests each element exactly once, so each dead record is deleted once.
        delete r;
        return true;
    };
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), dead), routines_.end());
}

std::size_t RoutineScheduler::count() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const RoutineRecord* r) { return !r->killed; }));
}

} // namespace core
