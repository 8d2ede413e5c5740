#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/EnumNames.h"
#include "game/core/bus/VehicleEffect.h"
#include "game/core/json/JsonFwd.h"
#include "game/core/tools/Hook.h"
#include "game/data/IConsumableInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/data/SimplePrice.h"

enum class ConsumableType : int32_t {
    None = 0,
    Rocket = 1,
    Landmine = 2,
    Attack = 3,
    Reload = 4,
    Extinguisher = 5,
    Health = 6,
    Shield = 7,
    Speed = 8,
    Flare = 9,
    Drone = 10,
};
enum class ConsumableTargetType : int32_t { None = 0, Friend = 1, Enemy = 2 };
enum class SuperWeaponType : int32_t { None = 0, MachineGun = 1, AGS = 2, ATGW = 3 };
// Whose vehicle parameter a battle item's power is computed from.
enum class DamageCalcContext : int32_t { None = 0, Owner = 1, Target = 2 };

// The catalogue record of one consumable or super weapon; immutable once read.
class ConsumableInfo : public IConsumableInfo {
public:
    static constexpr char ATGW_PREFAB_NAME[] = "Missile";
    static constexpr char AGS_PREFAB_NAME[] = "GrenadeLauncher";
    static constexpr char MACHINEGUN_PREFAB_NAME[] = "MachineGun";
    static constexpr char SPLIT_SYMBOL[] = "&";

    int32_t id = 0;
    int32_t position = 0;
    ConsumableTargetType target = ConsumableTargetType::None;
    int32_t availabilityLevel = 0;
    bool isHidden = false;
    bool isVip = false;
    bool isSuperWeapon = false;
    bool isTutorial = false;
    std::string name;
    std::string localizationKey;
    std::string localizationKeyAdditionalSymbols;
    SimplePrice price;
    int32_t countToBuy = 0;
    int32_t maxInBattle = 0;
    // Seconds.
    float firstDelay = 0;
    float reloadTime = 0;
    float duration = 0;
    int32_t lifetime = 0;
    ConsumableTargetType targetType = ConsumableTargetType::None;
    std::string icon;
    // Absent when the record has none, which reads as an empty list.
    std::optional<std::vector<VehicleEffect>> effects;
    std::string prefabName;
    // The battle item, read only while "item" is enabled.
    float radius = 0;
    float range = 0;
    float activationTime = 0;
    float activationRadius = 0;
    DamageCalcContext powerContext = DamageCalcContext::None;
    VehicleEffect::ModifierType powerModifier = VehicleEffect::ModifierType::Sum;
    VehicleEffect::ParameterType powerParameter = VehicleEffect::ParameterType::None;
    float powerValue = 0;
    float interceptionProbability = -1;
    float flightDistance = -1;
    float flightSpeed = -1;
    float captureTime = -1;

    // One object of the options' "consumables"; a record with reading errors is kept as read.
    explicit ConsumableInfo(const core::JsonNode& initDict);

    bool IsSuperWeapon() const override { return isSuperWeapon; }
    std::string GetIcon(bool withFrame) const override { return withFrame ? IconWithFrame() : icon; }

    // Multiplied by the player's price multiplier while multipliers are on.
    ProfileInfo::Price Price() const;
    std::string IconWithFrame() const;
    // The pieces owned.
    int32_t Count() const;
    bool IsAlive() const;
    ::SuperWeaponType SuperWeaponType() const;
    // From the name: the first of rocket, attack, extinguisher, health, landmine, reload, shield, speed,
    // flare and drone that it contains, in any letter case.
    ConsumableType Type() const;
    bool IsHealthKit() const;
    bool IsAttacking() const;
    bool IsHelping() const;
    bool IsDefending() const;
    bool IsEnabledByVipStatus() const;
    // The display name with the effects' lines (their values with `includeModifier`) as its parameter.
    std::string LocalizedDescription(bool includeModifier) const;
    // One line of what the item does: a drone's attack, a flare's efficiency, the power or the effects.
    std::string LocalizedBonus() const;

    // The interface's text of a key with one parameter; none when the key is unknown.
    static inline core::Hook<std::optional<std::string>(const std::string& key, const std::string& parameter)>
        localizedText{"ConsumableInfo::localizedText"};

    // Null before the catalogue is read and for an id it lacks.
    static const ConsumableInfo* GetInfo(int32_t consumableId);
    static bool IsVip(int32_t consumableId);
    // The key is the text before the first "&", the symbols everything after it.
    static void LocalizationSplitString(const std::string& inputString, std::string& _localizationKey,
                                        std::string& _localizationKeyAdditionalSymbols);

private:
    void LoadEffects(const core::JsonNode& list);
    void LoadItem(const core::JsonNode& item);
};

constexpr auto EnumNameTable(ConsumableType) {
    using enum ConsumableType;
    return std::to_array<engine::EnumEntry<ConsumableType>>({
        {None, "None"},
        {Rocket, "Rocket"},
        {Landmine, "Landmine"},
        {Attack, "Attack"},
        {Reload, "Reload"},
        {Extinguisher, "Extinguisher"},
        {Health, "Health"},
        {Shield, "Shield"},
        {Speed, "Speed"},
        {Flare, "Flare"},
        {Drone, "Drone"},
    });
}
constexpr auto EnumNameTable(ConsumableTargetType) {
    using enum ConsumableTargetType;
    return std::to_array<engine::EnumEntry<ConsumableTargetType>>(
        {{None, "None"}, {Friend, "Friend"}, {Enemy, "Enemy"}});
}
constexpr auto EnumNameTable(SuperWeaponType) {
    using enum SuperWeaponType;
    return std::to_array<engine::EnumEntry<SuperWeaponType>>(
        {{None, "None"}, {MachineGun, "MachineGun"}, {AGS, "AGS"}, {ATGW, "ATGW"}});
}
constexpr auto EnumNameTable(DamageCalcContext) {
    using enum DamageCalcContext;
    return std::to_array<engine::EnumEntry<DamageCalcContext>>(
        {{None, "None"}, {Owner, "Owner"}, {Target, "Target"}});
}
