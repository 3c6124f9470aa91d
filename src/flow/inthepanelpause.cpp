#include "flow/inthepanelpause.hpp"

#include "core/scene/Statics.hpp"

bool inthepanelpause::fixFlylong = false;

void inthepanelpause::registerStatics() { core::Statics::of("inthepanelpause").add("fixFlylong", &fixFlylong); }
