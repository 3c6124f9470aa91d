#pragma once
// The remote-settings component. So far it holds what the saved data writes through: the coin and
// key texts of the menu's coin-and-key bar, read and written as the `Updatecoin` and `Updatekey`
// properties.

#include <string>
#include <string_view>

#include "core/scene/Behaviour.hpp"
#include "core/scene/ObjectRef.hpp"
#include "economy/InGamemanager.hpp"

class MyNewJson : public core::Behaviour {
public:
    // The live component: set by the first one that wakes, never replaced while it lives.
    static core::ObjectRef Instance;

    static MyNewJson* instance();
    static void registerStatics();

    InGamemanager GameUimanager;

    void Awake() override;

    // The coin-and-key bar's texts (empty when the text object is missing).
    std::string Updatecoin() const;
    void Updatecoin(std::string_view text);
    std::string Updatekey() const;
    void Updatekey(std::string_view text);
};
