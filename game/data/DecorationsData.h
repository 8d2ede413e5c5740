#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/EnumNames.h"
#include "game/data/EntityData.h"
#include "game/data/ShopItemType.h"

// One permanent decoration of the server's catalogue (a camouflage, a decal such as a hull number, or a
// flag), bought for one vehicle or crew and installed on it, one of each type at a time.
class DecorationsData : public EntityData {
public:
    enum class DecorationsTarget : int32_t { None = 0, Tank = 1, Crew = 2 };
    enum class DecorationsType : int32_t { None = 0, Camouflage = 1, Decal = 2, Flag = 3 };
    enum class DecorationsRarityType : int32_t {
        None = 0,
        Usual = 1,
        Unusual = 2,
        Rare = 3,
        Epic = 4,
        Legendary = 5
    };

    // One entry of the options' "decorations" list; `parseError` is raised when a required key is missing or
    // unreadable, and then the entry is not a catalogue entry.
    DecorationsData(const JsonPrefs& prefs, bool& parseError);

    ShopItemType Type() const override { return ShopItemType::Decoratoins; }

    DecorationsTarget Target() const { return target; }
    void SetTarget(DecorationsTarget value) { target = value; }
    DecorationsType WorkShopType() const { return workShopType; }
    void SetWorkShopType(DecorationsType value) { workShopType = value; }
    DecorationsRarityType Rarity() const { return rarity; }
    void SetRarity(DecorationsRarityType value) { rarity = value; }
    // None for a decoration that fits every target of its kind.
    std::optional<int32_t> TargetId() const { return targetId; }
    void SetTargetId(std::optional<int32_t> value) { targetId = value; }
    bool Special() const { return special; }
    void SetSpecial(bool value) { special = value; }
    std::string IdString() const;

    // The player's vehicle or crew of that id owns this decoration; false for one the player does not own.
    bool IsOwnedByCurrentTargetId(int32_t ownerId) const;

private:
    DecorationsTarget target = DecorationsTarget::None;
    DecorationsType workShopType = DecorationsType::None;
    DecorationsRarityType rarity = DecorationsRarityType::None;
    std::optional<int32_t> targetId;
    bool special = false;
};

constexpr auto EnumNameTable(DecorationsData::DecorationsTarget) {
    using enum DecorationsData::DecorationsTarget;
    return std::to_array<engine::EnumEntry<DecorationsData::DecorationsTarget>>(
        {{None, "None"}, {Tank, "Tank"}, {Crew, "Crew"}});
}

constexpr auto EnumNameTable(DecorationsData::DecorationsType) {
    using enum DecorationsData::DecorationsType;
    return std::to_array<engine::EnumEntry<DecorationsData::DecorationsType>>(
        {{None, "None"}, {Camouflage, "Camouflage"}, {Decal, "Decal"}, {Flag, "Flag"}});
}

constexpr auto EnumNameTable(DecorationsData::DecorationsRarityType) {
    using enum DecorationsData::DecorationsRarityType;
    return std::to_array<engine::EnumEntry<DecorationsData::DecorationsRarityType>>(
        {{None, "None"},
         {Usual, "Usual"},
         {Unusual, "Unusual"},
         {Rare, "Rare"},
         {Epic, "Epic"},
         {Legendary, "Legendary"}});
}
