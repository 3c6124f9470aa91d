/*
 * Defines the shop's shared flag, false at start, and registers it by name.
 */
#include "economy/CanvatbuyshopNew.hpp"

#include "core/scene/Statics.hpp"

bool CanvatbuyshopNew::openshopcharacter = false;

void CanvatbuyshopNew::registerStatics() {
    core::Statics::of("CanvatbuyshopNew").add("openshopcharacter", &openshopcharacter);
}
