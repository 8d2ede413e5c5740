#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/EnumNames.h"
#include "game/core/bus/VehicleEffect.h"
#include "game/data/EntityData.h"
#include "game/data/ShopItemType.h"
#include "game/data/VehicleInfo.h"

// The catalogue entry of one crew.
class CrewInfo : public EntityData {
public:
    enum class CrewType : int32_t { Light = 0, Medium = 1, Heavy = 2, Killer = 3 };
    enum class CrewParameter : int32_t { None = 0, Armor = 1, Damage = 2, Speed = 3, RoF = 4 };

    // The gains of one crew level.
    struct CrewInfoGains {
        // Armor, Damage, Speed and RoF.
        std::map<VehicleInfo::VehicleParameter, float> parametersGains;
        float ConsumableEffectParametersGain = 0;
        float ConsumableItemParametersGain = 0;

        CrewInfoGains(float armor, float damage, float speed, float rof, float consumableEffect,
                      float consumableItem);
    };

    // The price of one level-up.
    struct UpgradesPrices {
        ProfileInfo::PriceCurrency PriceCurrency = ProfileInfo::PriceCurrency::Silver;
        int32_t Value = 0;
    };

    static constexpr char SPRITE_NAME_COMING_SOON[] = "unavailable";
    static constexpr char PREFAB_SUFFIX_HANGAR[] = "crew_hangar";
    static constexpr char PREFAB_SUFFIX_BATTLE[] = "crew_battle";
    static constexpr char PREFAB_SUFFIX_BOT[] = "bot";

    std::string crewName;
    CrewType crewType = CrewType::Light;
    // Armor, Damage, Speed and RoF.
    std::map<VehicleInfo::VehicleParameter, float> baseParams;
    std::map<VehicleEffect::ParameterType, float> effectParameters;
    std::map<VehicleEffect::PowerParameterType, float> itemParameters;
    // Slot i holds level i; slots that no entry names stay empty.
    std::optional<std::vector<std::optional<CrewInfoGains>>> gains;
    // Slot i holds the price of reaching level i.
    std::optional<std::vector<std::optional<UpgradesPrices>>> upgradesPrices;
    float upgradePriceRatio = 0;

    // One entry of the options' "crews/info" list.
    explicit CrewInfo(const JsonPrefs& prefs);

    ShopItemType Type() const override { return ShopItemType::Crew; }
    std::string Description() const override { return crewName; }
    bool IsPurchased() const;
    std::string HangarShopItemSprite() const;
    std::string PrefabName() const;
    std::string PrefabNameHangar() const;
    std::string PrefabNameBattle() const;
    int32_t CurrentCrewUpgradesMaxLevel() const;
    // The ratio times the level's price, cut toward zero; none when the table has no price for the level.
    std::optional<ProfileInfo::Price> GetPriceForNextUpgrade(int32_t level) const;
    bool ContainsEffectGain(VehicleEffect::ParameterType type) const {
        return effectParameters.contains(type);
    }
    bool ContainsItemGain(VehicleEffect::ParameterType type) const;
    // The gain of a consumable effect on the vehicle of a crew at `crewLevel` (the battle record's); none
    // without the key or when the level has no slot in the table.
    std::optional<float> GetEffectGain(VehicleEffect::ParameterType type, int32_t crewLevel) const;
    // The same for the power of a battle item.
    std::optional<float> GetItemGain(VehicleEffect::ParameterType type, int32_t crewLevel) const;

private:
    const CrewInfoGains* LevelGains(int32_t level) const;
    void ParseGains(const JsonPrefs& prefs);
    void ParseUpgradesPrices(const JsonPrefs& prefs);
};

constexpr auto EnumNameTable(CrewInfo::CrewType) {
    using enum CrewInfo::CrewType;
    return std::to_array<engine::EnumEntry<CrewInfo::CrewType>>(
        {{Light, "Light"}, {Medium, "Medium"}, {Heavy, "Heavy"}, {Killer, "Killer"}});
}
