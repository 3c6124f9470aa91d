#pragma once
// Runs the scene's routines: starts them, records their waits, resumes them in start order when a
// wait is over, and ends them with their owner.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/Pool.hpp"
#include "core/routine/Routine.hpp"

namespace core {

class Behaviour;
struct Time;

struct RoutineRecord : Pooled {
    Routine::Handle handle;
    Behaviour* owner = nullptr;
    RoutineHandle id;
    WaitKind wait = WaitKind::None;
    double until = 0.0;        // scaled or real clock value that ends a timed wait
    std::int64_t minFrame = 0; // a wait begun in frame N ends in frame N+1 at the earliest
    std::function<bool()> ready;
    RoutineHandle awaited;
    bool running = false; // inside resume() right now
    bool killed = false;  // stopped; destroyed once it is no longer running
    class RoutineScheduler* scheduler = nullptr;
};

class RoutineScheduler {
public:
    // How a failing routine's owner is named in the log (the scene knows what a behaviour is).
    using OwnerName = std::string (*)(const Behaviour& owner);

    RoutineScheduler(const Time& time, OwnerName ownerName) : time_(time), ownerName_(ownerName) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle start(Behaviour& owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopAll(const Behaviour& owner);
    bool isRunning(RoutineHandle handle) const;

    // Routines waiting for a physics step, after that step's FixedUpdate.
    void resumePhysicsStep();
    // Routines whose frame wait is over, after the frame's Update.
    void resumeFrame();

    std::size_t count() const;
    // Room in the start-order list for `more` routines beside those running now.
    void reserve(std::size_t more);

    // Waits record here (from the awaiters).
    void beginWait(RoutineRecord& r, WaitKind kind, double seconds, std::function<bool()> ready, RoutineHandle awaited);

private:
    bool waitOver(const RoutineRecord& r) const;
    void resume(RoutineRecord& r);
    void finish(RoutineRecord& r);
    void kill(RoutineRecord& r);
    void reportFailure(const RoutineRecord& r) const;
    void compact();

    const Time& time_;
    OwnerName ownerName_;
    std::vector<RoutineRecord*> routines_; // start order
    std::uint64_t nextId_ = 1;
    int resumeDepth_ = 0;
};

// Storage for the routines a run holds at once, taken at load: for each kind, its frames made
// unstarted (none of their bodies runs) and a record each, all held together and handed back to
// the pool at once when the reserve ends. Held together, the kinds that share a block size add
// up, so later that many of each can run side by side without the pool growing.
class RoutineReserve {
public:
    explicit RoutineReserve(RoutineScheduler& scheduler) : scheduler_(scheduler) {}
    ~RoutineReserve() { scheduler_.reserve(records_.size()); }
    RoutineReserve(const RoutineReserve&) = delete;
    RoutineReserve& operator=(const RoutineReserve&) = delete;

    template <class MakeRoutine> void add(std::size_t count, MakeRoutine make) {
        for (std::size_t i = 0; i < count; ++i) {
            frames_.push_back(make());
            records_.push_back(std::make_unique<RoutineRecord>());
        }
    }

private:
    RoutineScheduler& scheduler_;
    std::vector<Routine> frames_;
    std::vector<std::unique_ptr<RoutineRecord>> records_;
};

} // namespace core
