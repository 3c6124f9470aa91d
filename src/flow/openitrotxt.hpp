#pragma once
// The intro's text: a column of lines that rise one after another to 40 % of the screen's height,
// stand for a moment, slide away to the left, and then tell the intro's animation controller to
// leave ("exir"). What starts it and what hides it afterwards is the intro's scene setup.

#include <optional>
#include <vector>

#include "core/base/Math.hpp"
#include "core/routine/Routine.hpp"
#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"

namespace core {
class AnimParams;
} // namespace core

class openitrotxt : public core::Behaviour {
public:
    core::ObjectRef load;              // parent of the lines
    std::vector<core::ObjectRef> text; // its children, in order, taken when the intro starts
    core::AnimParams* amin = nullptr;  // the intro's own controller
    int x = 0;                         // lines whose rise has started

    void Start() override;

    // Starts the lines' rises, one every 0.05 s.
    core::Routine startopen();
    // Hides the intro.
    void off();

private:
    core::Routine rise(core::ObjectRef line);
    core::Routine slideBack(core::ObjectRef line);
    // Moves a line by screen pixels along its own axes.
    void move(core::SceneObject& line, core::Vec2 pixels) const;
    // The height of a line's pivot on the screen, in pixels.
    std::optional<float> screenY(const core::SceneObject& line) const;

    bool leaving_ = false; // the lines' slide away has begun
};
