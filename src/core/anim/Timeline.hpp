#pragma once
// A scripted sequence of the scene (the camera intro, the resume countdown, the box animation):
// keyed events fired when its clock passes their times, in scaled time or, with `realTime`, in
// real time, so that the resume countdown runs while the time scale is 0. The clock runs only
// while the behaviour is active and enabled; it stops after the last event.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/scene/Behaviour.hpp"

namespace core {

class Timeline : public Behaviour {
public:
    bool realTime = false;

    // Events at the same time fire in the order they were added.
    void addEvent(float at, std::function<void()> action);
    // From the start: every event fires again.
    void play();
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }
    float duration() const { return events_.empty() ? 0.0f : events_.back().at; }

    void Update() override;

private:
    struct Event {
        float at;
        std::function<void()> action;
    };
    std::vector<Event> events_;
    std::size_t next_ = 0;
    float time_ = 0.0f;
    bool playing_ = false;
    std::uint32_t plays_ = 0; // tells an event that restarted the timeline from one that did not
};

} // namespace core
