/*
 * Fills the shared part of a shop entry from its JSON record, then answers level, VIP and price
 * questions by comparing that record with the player's current state in ProfileInfo.
 */
#include "game/data/EntityData.h"

#include "game/core/json/JsonPrefs.h"

namespace {

// An integer flag when present, else the bool of the older key.
bool ReadFlag(const JsonPrefs& prefs, std::string_view key, std::string_view olderKey) {
    // The newer key wins by being present, so "hidden": 0 beats "isHidden": true.
    if (prefs.Contains(key))
        return prefs.ValueInt(key) > 0;
    return prefs.ValueBool(olderKey);
}

}  // namespace

EntityData::EntityData(const JsonPrefs& prefs) {
    id = prefs.ValueInt("id");
    position = prefs.ValueInt("position");
    isHidden = ReadFlag(prefs, "hidden", "isHidden");
    isVip = ReadFlag(prefs, "vip", "isVip");
    isComingSoon = prefs.ValueInt("comingSoon") > 0;
    availabilityLevel = prefs.ValueInt("availabilityLevel");
    // Without the key the price stays nullopt, which is not the same as a price of zero.
    if (prefs.Contains("price"))
        price = ProfileInfo::Price::FromDictionary(prefs.ValueObjectDict("price", nullptr));
}

bool EntityData::LockCondition() const {
    return ProfileInfo::Level() < availabilityLevel;
}

bool EntityData::VipCondition() const {
    return ProfileInfo::IsPlayerVIP() || !isVip;
}

bool EntityData::IsAvailableByLevel() const {
    return ProfileInfo::Level() > availabilityLevel;
}

std::optional<ProfileInfo::Price> EntityData::DiscountedPrice() const {
    std::optional<ProfileInfo::Price> undiscounted = Price();
    // An entry without a price stays unpriced even while a discount is active.
    if (undiscounted && HasActiveDiscount())
        return discount->GetDiscountPrice(*undiscounted);
    return undiscounted;
}
