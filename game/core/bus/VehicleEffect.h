#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/EnumNames.h"
#include "game/core/tools/fwd.h"

namespace BonusItem {
enum class BonusType : int32_t {
    None = 0,
    Silver = 2,
    Gold = 3,
    Experience = 4,
    Fuel = 5,
    Reload = 6,
    Boost = 7,
    Attack = 8,
    Landmine = 9,
    Health = 10,
    GoldRush = 50,
    MissileShell = 100,
    ShellEffect = 101,
    Consumable = 200,
};
constexpr auto EnumNameTable(BonusType) {
    using enum BonusType;
    return std::to_array<engine::EnumEntry<BonusType>>({{None, "None"},
                                                        {Silver, "Silver"},
                                                        {Gold, "Gold"},
                                                        {Experience, "Experience"},
                                                        {Fuel, "Fuel"},
                                                        {Reload, "Reload"},
                                                        {Boost, "Boost"},
                                                        {Attack, "Attack"},
                                                        {Landmine, "Landmine"},
                                                        {Health, "Health"},
                                                        {GoldRush, "GoldRush"},
                                                        {MissileShell, "MissileShell"},
                                                        {ShellEffect, "ShellEffect"},
                                                        {Consumable, "Consumable"}});
}
}  // namespace BonusItem

// The icons of the item and effect panel's cells (`IECell`, battle screen), which effect records carry.
namespace IECellIcons {
enum class IEIcon : int32_t {
    None = 0,
    Bonus_Attack = 1,
    Bonus_ROF = 2,
    Boost = 3,
    Landmine = 4,
    Missile = 5
};
constexpr auto EnumNameTable(IEIcon) {
    using enum IEIcon;
    return std::to_array<engine::EnumEntry<IEIcon>>({{None, "None"},
                                                     {Bonus_Attack, "Bonus_Attack"},
                                                     {Bonus_ROF, "Bonus_ROF"},
                                                     {Boost, "Boost"},
                                                     {Landmine, "Landmine"},
                                                     {Missile, "Missile"}});
}
}  // namespace IECellIcons

// A timed (or instant) change of one vehicle parameter. The value record travels in the bus
// payload of effect events; applying it to a vehicle belongs to the vehicles.
class VehicleEffect {
public:
    enum class ModifierType : int32_t { Sum = 0, Product = 1, Fixed = 2 };
    enum class ParameterType : int32_t {
        None = 0,
        Armor = 1,
        MaxArmor = 2,
        Attack = 3,
        Speed = 4,
        RoF = 5,
        Regeneration = 6,
        RocketAttack = 7,
        FlareRoF = 8,
        TakenDamageRatio = 9,
        Shield = 10,
    };
    // The parameter by which a consumable's power scales, as the server names it.
    enum class PowerParameterType : int32_t {
        None = 0,
        Armor = 1,
        Count = 2,
        Damage = 3,
        RoF = 4,
        Speed = 5,
        RocketDamage = 6,
        FlareRoF = 7,
        Magazine = 8,
        ReloadTime = 9,
    };

    VehicleEffect() = default;
    // An id below 1 takes a new one from GetNewId.
    VehicleEffect(int id, ParameterType type, ModifierType modType, float modValue, float duration,
                  double startTime, BonusItem::BonusType source, IECellIcons::IEIcon icon, int consumableId);

    // Ids count per client, from 1 after Init.
    static int GetNewId();
    static void Init();
    // The consumable catalogue names the icon of a consumable's effects; game data sets this.
    static core::Hook<std::string(int consumableId)> consumableIconLookup;

    int Id() const { return id; }
    void SetId(int value) { id = value; }
    ParameterType Type() const { return type; }
    ModifierType ModType() const { return modType; }
    float ModValue() const { return modifierValue; }
    float Duration() const { return duration; }
    void SetDuration(float value) {
        duration = value;
        endTime = startTime + value;
    }
    double StartTime() const { return startTime; }
    void SetStartTime(double value) {
        startTime = value;
        endTime = value + duration;
    }
    double EndTime() const { return endTime; }
    void SetEndTime(double value) { endTime = value; }
    BonusItem::BonusType Source() const { return source; }
    void SetSource(BonusItem::BonusType value) { source = value; }
    IECellIcons::IEIcon Icon() const { return icon; }
    std::string IconName() const;
    void SetIconName(std::string value) { iconName = std::move(value); }
    int ConsumableId() const { return consumableId; }

    int UI_Id() const;
    bool MustBeReturned() const { return duration > 0; }
    bool operator<(const VehicleEffect& other) const { return endTime < other.endTime; }
    std::string ToString() const;

    // The parameter's new value from its value now. A bot's replaced value is also kept in the room
    // property "stored_" + key, so that a new master can restore it.
    float GetAffectedValue(float value, bool inverted, bool vehicleIsBot, const std::string& propertyKey);
    // The value before a Fixed modifier replaced it, or before a Product of 0 cleared it; for an Armor
    // Product, the hit points it gave.
    float StoredValue() const { return storedValue; }
    void SetStoredValue(float value) { storedValue = value; }

    // The effect as a line of a consumable's description: "{parameter}: {sign}{value}{postfix}".
    std::string BonusString() const;
    // The localisation key of the parameter's name; empty for parameters without one.
    static std::string GetBonusLocKey(ParameterType type);
    static void GetValueForBonusString(ParameterType type, float modValue, std::string& sign, int& value,
                                       std::string& postfix);
    static std::string GetSignString(float value) { return value < 0 ? "-" : "+"; }
    // The localised text of a key; none when the localisation lacks it.
    static core::Hook<std::optional<std::string>(const std::string& key)> localizedText;

    // Both log an error and give None for the types without a counterpart.
    static ParameterType ConvertToParameterType(PowerParameterType type);
    static PowerParameterType ConvertToPowerParameterType(ParameterType type);

private:
    float duration = 0;
    BonusItem::BonusType source = BonusItem::BonusType::None;
    IECellIcons::IEIcon icon = IECellIcons::IEIcon::None;
    float modifierValue = 0;
    ModifierType modType = ModifierType::Sum;
    ParameterType type = ParameterType::None;
    int consumableId = 0;
    int id = 0;
    std::string iconName;
    double startTime = 0;
    double endTime = 0;
    float storedValue = 0;
};

constexpr auto EnumNameTable(VehicleEffect::ModifierType) {
    using enum VehicleEffect::ModifierType;
    return std::to_array<engine::EnumEntry<VehicleEffect::ModifierType>>(
        {{Sum, "Sum"}, {Product, "Product"}, {Fixed, "Fixed"}});
}
constexpr auto EnumNameTable(VehicleEffect::PowerParameterType) {
    using enum VehicleEffect::PowerParameterType;
    return std::to_array<engine::EnumEntry<VehicleEffect::PowerParameterType>>(
        {{None, "None"},
         {Armor, "Armor"},
         {Count, "Count"},
         {Damage, "Damage"},
         {RoF, "RoF"},
         {Speed, "Speed"},
         {RocketDamage, "RocketDamage"},
         {FlareRoF, "FlareRoF"},
         {Magazine, "Magazine"},
         {ReloadTime, "ReloadTime"}});
}
constexpr auto EnumNameTable(VehicleEffect::ParameterType) {
    using enum VehicleEffect::ParameterType;
    return std::to_array<engine::EnumEntry<VehicleEffect::ParameterType>>(
        {{None, "None"},
         {Armor, "Armor"},
         {MaxArmor, "MaxArmor"},
         {Attack, "Attack"},
         {Speed, "Speed"},
         {RoF, "RoF"},
         {Regeneration, "Regeneration"},
         {RocketAttack, "RocketAttack"},
         {FlareRoF, "FlareRoF"},
         {TakenDamageRatio, "TakenDamageRatio"},
         {Shield, "Shield"}});
}
