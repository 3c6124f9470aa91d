/*
 * Resolves a reference on each call and acts only if the object, and the component where one is
 * needed, is there. The typed lookups all go through component(), and the text and parameter
 * setters build on those lookups, so the null checks stay in a few places.
 */
#include "core/ui/UiRefs.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/anim/AnimParams.hpp"
#include "core/scene/SceneObject.hpp"
#include "core/ui/Widget.hpp"

namespace uiref {
namespace {

template <class T> T* component(const core::ObjectRef& ref) {
    core::SceneObject* o = ref.get();
    return o ? o->get<T>() : nullptr;
}

} // namespace

void show(const core::ObjectRef& ref, bool on) {
    if (core::SceneObject* o = ref.get()) o->setActive(on);
}

// show() sets the object's own flag, while this also depends on its parents: an object switched on
// under a hidden parent still reads as not shown.
bool shown(const core::ObjectRef& ref) {
    const core::SceneObject* o = ref.get();
    return o && o->activeInHierarchy();
}

// The parameter is not called `text` because that would hide the text() lookup used here.
void setText(const core::ObjectRef& ref, std::string_view value) {
    if (core::Text* t = text(ref)) t->text.assign(value);
}

std::string readText(const core::ObjectRef& ref) {
    const core::Text* t = text(ref);
    return t ? t->text : std::string();
}

void setNumber(const core::ObjectRef& ref, std::string_view words, int number) {
    core::Text* t = text(ref);
    if (!t) return;
    // Room for any 32-bit int: -2147483648 takes 11 characters.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    t->text.assign(words);
    t->text.append(digits, end);
}

void setNumber(const core::ObjectRef& ref, int number) { setText(ref, std::to_string(number)); }

std::string decimal(float value) {
    char digits[32];
#if defined(__cpp_lib_to_chars)
    // to_chars writes no terminator, so the string is built from the range.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
#else
    // A library without the floating-point to_chars (the browser build's): the fewest digits that
    // read back as the same float, which is what to_chars gives.
    constexpr int kMostFloatDigits = 9;
    for (int precision = 1;; ++precision) {
        std::snprintf(digits, sizeof digits, "%.*g", precision, static_cast<double>(value));
        // 59.94 fails to read back as "60" and "59.9" and stops at four digits. NaN never equals
        // itself, so for it the digit limit ends the loop.
        if (precision == kMostFloatDigits || std::strtof(digits, nullptr) == value) return digits;
    }
#endif
}

core::Text* text(const core::ObjectRef& ref) { return component<core::Text>(ref); }
core::Slider* slider(const core::ObjectRef& ref) { return component<core::Slider>(ref); }
core::FillImage* fill(const core::ObjectRef& ref) { return component<core::FillImage>(ref); }
core::Button* button(const core::ObjectRef& ref) { return component<core::Button>(ref); }
core::AnimParams* controller(const core::ObjectRef& ref) { return component<core::AnimParams>(ref); }

void setBool(const core::ObjectRef& ref, std::string_view parameter, bool value) {
    if (core::AnimParams* c = controller(ref)) c->setBool(parameter, value);
}

void gatherChildren(const core::ObjectRef& parent, std::vector<core::ObjectRef>& into) {
    // Cleared before the lookup, so a missing parent leaves the list empty instead of stale.
    into.clear();
    if (const core::SceneObject* p = parent.get())
        for (const core::SceneObject* child : p->children())
            into.push_back(child);
}

void showOnlyNamed(const std::vector<core::ObjectRef>& models, std::string_view name) {
    // Without a match every model is hidden; models sharing the name are all shown.
    for (const core::ObjectRef& ref : models)
        if (core::SceneObject* model = ref.get()) model->setActive(model->name() == name);
}

} // namespace uiref
