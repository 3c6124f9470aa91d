#include "economy/MyNewJson.hpp"

#include "core/scene/SceneObject.hpp"
#include "core/scene/Statics.hpp"
#include "core/ui/Widget.hpp"

namespace {

core::Text* textOf(const core::ObjectRef& ref) {
    core::SceneObject* o = ref.get();
    return o ? o->get<core::Text>() : nullptr;
}

std::string read(const core::ObjectRef& ref) {
    const core::Text* t = textOf(ref);
    return t ? t->text : std::string();
}

void write(const core::ObjectRef& ref, std::string_view text) {
    if (core::Text* t = textOf(ref)) t->text.assign(text);
}

} // namespace

core::ObjectRef MyNewJson::Instance;

MyNewJson* MyNewJson::instance() { return Instance.as<MyNewJson>(); }

void MyNewJson::registerStatics() { core::Statics::of("MyNewJson").add("Instance", &Instance); }

void MyNewJson::Awake() {
    if (!Instance) Instance = object().ref();
}

std::string MyNewJson::Updatecoin() const { return read(GameUimanager.Coin); }
void MyNewJson::Updatecoin(std::string_view text) { write(GameUimanager.Coin, text); }
std::string MyNewJson::Updatekey() const { return read(GameUimanager.Key); }
void MyNewJson::Updatekey(std::string_view text) { write(GameUimanager.Key, text); }
