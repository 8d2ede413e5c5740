/*
 * Reads a rentable pattern or decal from its preferences and answers what it costs, what it adds
 * and how long it still runs. Price questions end in GetPriceForGroup, and the discounted variants
 * pass that result through Discounted. Rental questions go through CurrentVehicleRental, which
 * looks in the upgrades of the installed vehicle. The answers therefore change with the vehicle
 * the profile has installed.
 */
#include "game/data/BodykitData.h"

#include "game/core/time/Clock.h"
#include "game/core/text/Conversions.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/data/VehicleUpgrades.h"

BodykitData::BodykitData(const JsonPrefs& prefs) : EntityData(prefs) {
    using enum VehicleInfo::VehicleParameter;
    lifetime = prefs.ValueDouble("lifetime");
    // The order of this list is also the order of the lines in GetBonusesText.
    parameters = {
        {Armor, prefs.ValueFloat("armorGain")},
        {Damage, prefs.ValueFloat("damageGain")},
        {RocketDamage, prefs.ValueFloat("rocketDamageGain")},
        {Speed, prefs.ValueFloat("speedGain")},
        {RoF, prefs.ValueFloat("rofGain")},
        {IRCMRoF, prefs.ValueFloat("ircmRofGain")},
    };
    // The position ties a price to its group, so entries must be neither skipped nor reordered:
    // the first one read belongs to group 1.
    for (const core::JsonNode& price : prefs.ValueObjectList("pricesToGroups"))
        pricesToGroups.push_back(ProfileInfo::Price::FromDictionary(&price));
    description = prefs.ValueString("description");
}

float BodykitData::Gain(VehicleInfo::VehicleParameter parameter) const {
    for (const auto& [key, gain] : parameters) {
        if (key == parameter)
            return gain;
    }
    return 0;
}

// The lifetime is in hours and the timer takes seconds: 1.5 gives 5400.
std::string BodykitData::FullLifetimeString() const {
    return Clock::GetTimerString(core::TruncateToInt64(lifetime * 3600), false);
}

std::string BodykitData::IdString() const {
    return core::Format("{0:D2}", id);
}

std::optional<ProfileInfo::Price> BodykitData::GetPriceForGroup(int32_t groupIndex) const {
    // The negative test comes before the cast, which would turn -1 into a huge size. Group 0
    // arrives here as -1 and gets no price.
    if (groupIndex < 0 || static_cast<std::size_t>(groupIndex) >= pricesToGroups.size())
        return std::nullopt;
    return pricesToGroups[groupIndex];
}

std::optional<ProfileInfo::Price> BodykitData::GetPriceForCurrentVehicleGroup() const {
    const VehicleInfo* vehicle = ProfileInfo::InstalledVehicleInfo();
    return vehicle ? GetPrice(vehicle->vehicleGroup) : std::nullopt;
}

std::optional<ProfileInfo::Price> BodykitData::PriceWithCurrentVehicle() const {
    if (ProfileInfo::InstalledVehicleInfo() == nullptr)
        return ProfileInfo::Price::Gold(0);
    return GetPriceForCurrentVehicleGroup();
}

std::optional<ProfileInfo::Price> BodykitData::Discounted(std::optional<ProfileInfo::Price> price) const {
    // Discount() is dereferenced only once a discount is known to be active; a missing price stays
    // missing.
    if (price && HasActiveDiscount())
        return Discount()->GetDiscountPrice(*price);
    return price;
}

std::optional<ProfileInfo::Price> BodykitData::DiscountedPriceWithCurrentVehicle() const {
    return Discounted(PriceWithCurrentVehicle());
}

std::optional<ProfileInfo::Price> BodykitData::GetDiscountedPriceForGroup(int32_t groupIndex) const {
    return Discounted(GetPriceForGroup(groupIndex));
}

const PurchasedPattern* BodykitData::CurrentVehicleRental() const {
    VehicleUpgrades* upgrades = ProfileInfo::InstalledVehicleUpgrades();
    // Type() is virtual, so a pattern and a decal with the same id are asked for under different
    // types.
    return upgrades ? upgrades->GetPurchasedBodykit(Type(), id) : nullptr;
}

float BodykitData::Progress() const {
    const float fullSeconds = LifetimeInSecondsFloat();
    const PurchasedPattern* rental = CurrentVehicleRental();
    // The zero test guards the division. With a lifetime of 24 hours and 43200 seconds left the
    // result is 43200 / 86400 = 0.5.
    if (fullSeconds == 0 || rental == nullptr)
        return 0;
    return rental->RemainingTimeInSecondsFloat() / fullSeconds;
}

std::string BodykitData::RemainingLifetimeString() const {
    const PurchasedPattern* rental = CurrentVehicleRental();
    if (rental == nullptr)
        return {};
    return Clock::GetTimerString(core::TruncateToInt64(rental->RemainingTimeInSecondsFloat()), false);
}

std::string BodykitData::GetBonusesText() const {
    std::string text;
    for (const auto& [parameter, gain] : parameters) {
        if (gain <= 0)
            continue;
        const std::string key = VehicleInfo::GetParameterLocKey(parameter);
        const std::string name = GameData::getText ? GameData::getText(key) : key;
        // Rounding comes before the cut to an integer, so a float product just below a whole
        // percent does not lose one. Halves go to the even number: 0.125 gives 12.5 and shows as
        // +12%.
        const double percent = core::RoundHalfToEven(gain * 100.0F);
        text += core::Format("{0}+{1}% {2}", text.empty() ? "" : "\n", core::TruncateToInt32(percent), name);
    }
    return text;
}

bool PatternData::IsForHalloween() const {
    return GameData::IsGame(Game::GrimHammer) && id == HALOWEEN_CAMO_ID_GH;
}

// In NovaRidge id 12 matches and 11 does not; in every other game it is the other way round.
bool DecalData::IsForVictoryDay() const {
    const int32_t stickerId =
        GameData::IsGame(Game::NovaRidge) ? VICTORY_DAY_STICKER_ID_NR : VICTORY_DAY_STICKER_ID_DEFAULT;
    return id == stickerId;
}
