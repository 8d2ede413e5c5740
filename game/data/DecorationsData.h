#pragma once

#include <cstdint>

#include "engine/base/EnumNames.h"
#include "game/data/BodykitData.h"

// One decoration of the server's catalogue: a rentable flag, camouflage or decal for vehicles and crews.
class DecorationsData : public BodykitData {
public:
    enum class DecorationsType : int32_t { None = 0, Camouflage = 1, Decal = 2, Flag = 3 };
    enum class DecorationsTarget : int32_t { None = 0, Tank = 1, Crew = 2 };

    explicit DecorationsData(const JsonPrefs& prefs) : BodykitData(prefs) {}

    ShopItemType Type() const override { return ShopItemType::Decoratoins; }
};

constexpr auto EnumNameTable(DecorationsData::DecorationsType) {
    using enum DecorationsData::DecorationsType;
    return std::to_array<engine::EnumEntry<DecorationsData::DecorationsType>>(
        {{None, "None"}, {Camouflage, "Camouflage"}, {Decal, "Decal"}, {Flag, "Flag"}});
}
