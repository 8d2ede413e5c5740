#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/data/EntityData.h"
#include "game/data/PurchasedPattern.h"
#include "game/data/ShopItemType.h"
#include "game/data/VehicleInfo.h"

// A rentable camouflage or decal: a price per vehicle group, a rental lifetime and parameter gains.
class BodykitData : public EntityData {
public:
    // Hours.
    double lifetime = 0;
    // Vehicle group g rents at entry g - 1.
    std::vector<ProfileInfo::Price> pricesToGroups;
    std::string description;
    // Gain fractions (0.05 is +5 %) of Armor, Damage, RocketDamage, Speed, RoF and IRCMRoF, in that order.
    VehicleInfo::Parameters parameters;

    ShopItemType Type() const override { return ShopItemType::None; }
    std::string Description() const override { return description; }
    // The price for the current vehicle.
    std::optional<ProfileInfo::Price> Price() const override { return PriceWithCurrentVehicle(); }

    virtual float Damage() const { return Gain(VehicleInfo::VehicleParameter::Damage); }
    virtual float RocketDamage() const { return Gain(VehicleInfo::VehicleParameter::RocketDamage); }
    virtual float Armor() const { return Gain(VehicleInfo::VehicleParameter::Armor); }
    virtual float Speed() const { return Gain(VehicleInfo::VehicleParameter::Speed); }
    virtual float ROF() const { return Gain(VehicleInfo::VehicleParameter::RoF); }
    virtual float FlareROF() const { return Gain(VehicleInfo::VehicleParameter::IRCMRoF); }
    // With a current vehicle its group's price (none when the list lacks it); without one 0 gold.
    virtual std::optional<ProfileInfo::Price> PriceWithCurrentVehicle() const;
    // The share of the current vehicle's rental still to run; negative once it has expired, 0 without one.
    virtual float Progress() const;
    // Empty without a rental on the current vehicle.
    virtual std::string RemainingLifetimeString() const;

    double Lifetime() const { return lifetime; }
    float LifetimeInSecondsFloat() const { return static_cast<float>(lifetime * 3600); }
    std::string FullLifetimeString() const;
    // The icon's sprite name: the id in two digits or more.
    std::string IdString() const;
    const std::vector<ProfileInfo::Price>& PricesToGroups() const { return pricesToGroups; }
    // None for an index the list lacks.
    std::optional<ProfileInfo::Price> GetPriceForGroup(int32_t groupIndex) const;
    std::optional<ProfileInfo::Price> GetPrice(int32_t vehicleGroup) const {
        return GetPriceForGroup(vehicleGroup - 1);
    }
    std::optional<ProfileInfo::Price> GetPriceForCurrentVehicleGroup() const;
    std::optional<ProfileInfo::Price> DiscountedPriceWithCurrentVehicle() const;
    std::optional<ProfileInfo::Price> GetDiscountedPriceForGroup(int32_t groupIndex) const;
    // One line per positive gain: "+10% Armor".
    std::string GetBonusesText() const;

protected:
    // The entity's keys, then "lifetime", the six gains, "pricesToGroups" and "description".
    explicit BodykitData(const JsonPrefs& prefs);

private:
    float Gain(VehicleInfo::VehicleParameter parameter) const;
    std::optional<ProfileInfo::Price> Discounted(std::optional<ProfileInfo::Price> price) const;
    const PurchasedPattern* CurrentVehicleRental() const;
};

// One camouflage.
class PatternData : public BodykitData {
public:
    static constexpr int32_t HALOWEEN_CAMO_ID_GH = 16;

    explicit PatternData(const JsonPrefs& prefs) : BodykitData(prefs) {}

    ShopItemType Type() const override { return ShopItemType::Pattern; }
    // A rental that starts now.
    PurchasedPattern ToPurchased() const { return PurchasedPattern(id, lifetime); }
    bool IsForHalloween() const;
};

// One decal.
class DecalData : public BodykitData {
public:
    static constexpr int32_t VICTORY_DAY_STICKER_ID_DEFAULT = 11;
    static constexpr int32_t VICTORY_DAY_STICKER_ID_NR = 12;

    explicit DecalData(const JsonPrefs& prefs) : BodykitData(prefs) {}

    ShopItemType Type() const override { return ShopItemType::Decal; }
    PurchasedDecal ToPurchased() const { return PurchasedDecal(id, lifetime); }
    bool IsForVictoryDay() const;
};
