#include "flow/openitrotxt.hpp"

#include "core/anim/AnimParams.hpp"
#include "core/scene/Scene.hpp"
#include "core/ui/Widget.hpp"
#include "game/Vocabulary.hpp"

namespace {

constexpr float kLineGap = 0.05f;   // between the lines' starts, rising and leaving
constexpr float kStepWait = 0.001f; // a frame
constexpr int kRiseSteps = 100;
constexpr float kRiseStep = 15.0f; // pixels up
// The lines rise until they pass four tenths of the screen's height (in whole pixels).
constexpr int kRiseTenths = 4;
constexpr float kStandSeconds = 1.5f;
constexpr int kSlideSteps = 100;
constexpr float kSlideStep = -10.0f; // pixels along the line's x
constexpr float kSlideWait = 0.01f;

} // namespace

void openitrotxt::Start() {
    amin = object().get<core::AnimParams>();
    text.clear();
    if (const core::SceneObject* parent = load.get())
        for (const core::SceneObject* line : parent->children())
            text.emplace_back(line);
}

core::Routine openitrotxt::startopen() {
    for (const core::ObjectRef& line : text) {
        co_await core::WaitSeconds{kLineGap};
        startRoutine(rise(line));
    }
}

core::Routine openitrotxt::rise(core::ObjectRef line) {
    ++x;
    co_await core::WaitSeconds{kStepWait};
    const float top = static_cast<float>(scene().input().screenHeight() / 10 * kRiseTenths);
    for (int step = 0; step < kRiseSteps; ++step) {
        // A line that is gone, or not a widget with a place on the screen, stops where it is.
        core::SceneObject* o = line.get();
        const std::optional<float> y = o ? screenY(*o) : std::nullopt;
        if (!y || *y >= top) break;
        move(*o, {0.0f, kRiseStep});
        co_await core::WaitSeconds{kStepWait};
    }
    // The first rise to end once every line has set off leads the way out, once.
    if (x != static_cast<int>(text.size()) || leaving_) co_return;
    leaving_ = true;
    co_await core::WaitSeconds{kStandSeconds};
    for (const core::ObjectRef& each : text) {
        startRoutine(slideBack(each));
        co_await core::WaitSeconds{kLineGap};
    }
    if (amin) amin->setBool(anim::exir, true);
}

core::Routine openitrotxt::slideBack(core::ObjectRef line) {
    for (int step = 0; step < kSlideSteps; ++step) {
        if (core::SceneObject* o = line.get()) move(*o, {kSlideStep, 0.0f});
        co_await core::WaitSeconds{kSlideWait};
    }
}

void openitrotxt::off() { object().setActive(false); }

void openitrotxt::move(core::SceneObject& line, core::Vec2 pixels) const {
    line.translate(core::Vec3(core::WidgetSystem::toReference(scene().input(), pixels), 0.0f));
}

std::optional<float> openitrotxt::screenY(const core::SceneObject& line) const {
    const auto* widget = line.get<core::Widget>();
    if (!widget) return std::nullopt;
    const core::Rect rect = core::WidgetSystem::screenRect(scene(), *widget);
    return rect.min.y + widget->pivot.y * rect.size.y;
}
