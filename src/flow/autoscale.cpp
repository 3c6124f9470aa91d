#include "flow/autoscale.hpp"

#include "core/scene/Statics.hpp"
#include "core/ui/UiRefs.hpp"
#include "core/ui/Widget.hpp"
#include "run/Playermuving.hpp"

namespace {

// A score shows at least five characters after its zeros (up to six for two digits), a run's
// coins at least four (five for three digits).
constexpr std::size_t kScoreZeros[] = {4, 4, 4, 3, 2, 1};
constexpr std::size_t kCoinZeros[] = {3, 3, 2, 1, 1};

std::size_t zerosFor(std::size_t characters, const std::size_t* table, std::size_t entries) {
    return characters < entries ? table[characters] : 0;
}

void prefix(const core::ObjectRef& ref, std::size_t (*zeros)(std::size_t)) {
    if (core::Text* t = uiref::text(ref)) t->text.insert(0, zeros(t->text.size()), '0');
}

} // namespace

core::ObjectRef autoscale::atsc;

autoscale* autoscale::instance() { return atsc.as<autoscale>(); }

void autoscale::registerStatics() { core::Statics::of("autoscale").add("atsc", &atsc); }

std::size_t autoscale::scoreZeros(std::size_t characters) {
    return zerosFor(characters, kScoreZeros, std::size(kScoreZeros));
}

std::size_t autoscale::coinZeros(std::size_t characters) {
    return zerosFor(characters, kCoinZeros, std::size(kCoinZeros));
}

void autoscale::Start() { atsc = &object(); }

void autoscale::Update() {
    if (Playermuving::isplay) toscale();
}

void autoscale::toscale() {
    prefix(distance, &scoreZeros);
    prefix(valuecointxt, &coinZeros);
}
