#pragma once
// Click handlers that carry a value: a list of buttons made from one template (the in-house
// advertisements) each calls the same handler with its own entry.

#include <functional>
#include <utility>

#include "core/ui/Widget.hpp"

class ButtonExtension {
public:
    template <class Parameter>
    static void AddEventListener(core::Button& button, Parameter parameter,
                                 std::function<void(const Parameter&)> handler) {
        button.onClick([parameter = std::move(parameter), handler = std::move(handler)] { handler(parameter); });
    }
};
