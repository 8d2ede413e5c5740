#pragma once

#include <optional>
#include <string>

#include "game/core/json/fwd.h"
#include "game/data/ProfileInfo.h"

// More currency for the same bank pack while the offers run.
class BankOffer {
public:
    // The product the offer applies to.
    std::string ID;
    // What the pack gives while the offer runs, in place of the product's price.
    std::optional<ProfileInfo::Price> Price;

    // One element of the options' "DiscountOfferItems/BankOffers".
    explicit BankOffer(const JsonPrefs& prefs);
};
