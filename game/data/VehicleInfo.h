#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/EnumNames.h"
#include "game/core/json/JsonFwd.h"
#include "game/data/EntityData.h"
#include "game/data/ShopItemType.h"
#include "game/data/fwd.h"

// The catalogue entry of one vehicle model.
class VehicleInfo : public EntityData {
public:
    enum class VehicleParameter : int32_t {
        None = 0,
        Armor = 1,
        Damage = 2,
        Speed = 3,
        RoF = 4,
        Count = 5,
        RocketDamage = 6,
        IRCMRoF = 7,
    };
    enum class TankType : int32_t { Light = 0, Medium = 1, Heavy = 2, Killer = 3 };

    // The gains of one module level, added to the module's primary and secondary parameters.
    struct ModuleUpgrade {
        float primaryGain = 0;
        float secondaryGain = 0;

        static ModuleUpgrade FromDictionary(const core::JsonNode& dictionary);
        core::JsonNode ToDictionary() const;
    };

    // Parameters in the order they are enumerated.
    using Parameters = std::vector<std::pair<VehicleParameter, float>>;

    static constexpr char SPRITE_NAME_COMING_SOON[] = "unavailable";
    static constexpr char PREFAB_SUFFIX_HANGAR[] = "hangar";
    static constexpr char PREFAB_SUFFIX_BATTLE[] = "battle";
    static constexpr char PREFAB_SUFFIX_BOT[] = "bot";

    std::string vehicleName;
    int32_t vehicleGroup = 0;
    bool isIgnoringCritHits = false;
    TankType tankType = TankType::Light;
    // Armor, Damage, RocketDamage, Speed, RoF, IRCMRoF.
    Parameters baseParams;
    // Entry k of a list holds the gains of level k + 1; every module type but None has a list.
    std::map<ModuleType, std::vector<ModuleUpgrade>> moduleUpgrades;
    std::map<ModuleType, int32_t> moduleUpgradesMaxLevel;

    // One record of the options' "tanks" list.
    explicit VehicleInfo(const JsonPrefs& prefs);

    ShopItemType Type() const override { return ShopItemType::Vehicle; }
    bool IsPurchased() const;
    // An owned vehicle is never locked.
    bool LockCondition() const override;
    std::string Description() const override { return vehicleName; }

    std::string HangarShopItemSprite() const;
    std::string PrefabName() const;
    std::string PrefabNameHangar() const;
    std::string PrefabNameBattle() const;
    std::string PrefabNameBot() const;
    static bool UseProperPrefabName();
    // The localisation key of a parameter's gain label; empty for None and Count.
    static std::string GetParameterLocKey(VehicleParameter parameter);
    // A missing key or a value that is no list gives no levels.
    static std::vector<ModuleUpgrade> FillModuleUpgrades(const JsonPrefs& record, std::string_view key);

private:
    std::string LegacyBattlePrefabName() const;
};

constexpr auto EnumNameTable(VehicleInfo::VehicleParameter) {
    using enum VehicleInfo::VehicleParameter;
    return std::to_array<engine::EnumEntry<VehicleInfo::VehicleParameter>>({
        {None, "None"},
        {Armor, "Armor"},
        {Damage, "Damage"},
        {Speed, "Speed"},
        {RoF, "RoF"},
        {Count, "Count"},
        {RocketDamage, "RocketDamage"},
        {IRCMRoF, "IRCMRoF"},
    });
}

constexpr auto EnumNameTable(VehicleInfo::TankType) {
    using enum VehicleInfo::TankType;
    return std::to_array<engine::EnumEntry<VehicleInfo::TankType>>(
        {{Light, "Light"}, {Medium, "Medium"}, {Heavy, "Heavy"}, {Killer, "Killer"}});
}
