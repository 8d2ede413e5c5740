#pragma once

#include <cstdint>
#include <string>

#include "game/core/json/fwd.h"

// More VIP days for the same pack while the offers run.
class VIPOffer {
public:
    // The VIP product.
    std::string ID;
    // Extra days.
    int32_t DurationDiff = 0;

    // One element of the options' "DiscountOfferItems/VIPOffers".
    explicit VIPOffer(const JsonPrefs& prefs);
};
