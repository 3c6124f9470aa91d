#include "core/anim/Timeline.hpp"

#include <algorithm>

#include "core/scene/Scene.hpp"

namespace core {

void Timeline::addEvent(float at, std::function<void()> action) {
    const auto after =
        std::upper_bound(events_.begin(), events_.end(), at, [](float t, const Event& e) { return t < e.at; });
    const auto index = static_cast<std::size_t>(after - events_.begin());
    events_.insert(after, Event{at, std::move(action)});
    if (index < next_) ++next_; // an event added behind the clock does not fire in this play
}

void Timeline::play() {
    time_ = 0.0f;
    next_ = 0;
    playing_ = true;
    ++plays_;
}

void Timeline::Update() {
    if (!playing_) return;
    const Time& clock = scene().time();
    time_ += realTime ? clock.unscaledDeltaTime : clock.deltaTime;
    const std::uint32_t play = plays_;
    while (playing_ && plays_ == play && next_ < events_.size() && events_[next_].at <= time_) {
        // A copy: the action may add events, which moves the stored ones.
        const std::function<void()> action = events_[next_++].action;
        if (action) action();
    }
    if (plays_ == play && next_ >= events_.size()) playing_ = false;
}

} // namespace core
