#pragma once
// The null-safe helpers for objects a behaviour is bound to by reference (a screen's widgets, a
// model, a panel): a missing object (or one without the widget asked for) makes each call a no-op
// and each query read as nothing, so an object the scene leaves out costs nothing but its own
// effect. The one way the game and the engine touch a bound object that may be absent.

#include <string>
#include <string_view>
#include <vector>

#include "core/scene/ObjectRef.hpp"

namespace core {
class AnimParams;
class Button;
class FillImage;
class Slider;
class Text;
} // namespace core

namespace uiref {

void show(const core::ObjectRef& ref, bool on);
bool shown(const core::ObjectRef& ref); // active in the hierarchy
void setText(const core::ObjectRef& ref, std::string_view text);
// The text shown, or empty without a text widget.
std::string readText(const core::ObjectRef& ref);
void setNumber(const core::ObjectRef& ref, int number);
// Words followed by a number ("You have 3"), written in place: a text that has held as long a
// line before takes nothing from the heap.
void setNumber(const core::ObjectRef& ref, std::string_view words, int number);
// A float in its shortest exact decimal form ("100", "59.94").
std::string decimal(float value);
core::Text* text(const core::ObjectRef& ref);
core::Slider* slider(const core::ObjectRef& ref);
core::FillImage* fill(const core::ObjectRef& ref);
core::Button* button(const core::ObjectRef& ref);
core::AnimParams* controller(const core::ObjectRef& ref);
void setBool(const core::ObjectRef& ref, std::string_view parameter, bool value);
// The direct children of `parent`, in order, in place of what `into` held.
void gatherChildren(const core::ObjectRef& parent, std::vector<core::ObjectRef>& into);
// Shows the one of `models` named `name` (a character's identifier) and hides every other.
void showOnlyNamed(const std::vector<core::ObjectRef>& models, std::string_view name);

} // namespace uiref
