#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/base/EnumNames.h"
#include "game/core/json/JsonFwd.h"
#include "game/data/BgType.h"
#include "game/data/ProfileInfo.h"
#include "game/data/SimplePrice.h"
#include "game/data/fwd.h"

namespace Halvo {

enum class EntityTypes : int32_t {
    money = 0,
    consumable = 1,
    cam = 2,
    decal = 3,
    vip = 4,
    consumableKit = 5
};

constexpr auto EnumNameTable(EntityTypes) {
    using enum EntityTypes;
    return std::to_array<engine::EnumEntry<EntityTypes>>({{money, "money"},
                                                          {consumable, "consumable"},
                                                          {cam, "cam"},
                                                          {decal, "decal"},
                                                          {vip, "vip"},
                                                          {consumableKit, "consumableKit"}});
}

// One reward of the daily bonus, the fortune wheel, the level-up awards and the award pop-ups.
class Entity {
public:
    EntityTypes type = EntityTypes::money;
    // The consumable, camouflage or decal.
    int32_t id = 0;
    int32_t amount = 0;
    // Seconds of a camouflage or decal; hours of a super weapon.
    float lifeTime = 0;
    SimplePrice price;
    BgType bgType = BgType::none;

    // "type" is required, then the object its type names.
    explicit Entity(const core::JsonNode& dictionary);
    virtual ~Entity() = default;

    ProfileInfo::Price Price() const { return price.ToPrice(); }
    std::string Text() const { return AmountText(amount, lifeTime, price); }
    // Cam and decal: the id in two digits or more; consumable: its icon; money: the bank pack. Empty for
    // the others and for a consumable the catalogue lacks.
    std::string GetSprite(bool useConsumableSpriteWithFrame) const;

protected:
    std::string AmountText(int32_t amountValue, float lifeTimeValue, const SimplePrice& priceValue) const;
    // The consumable's catalogue entry, or null.
    const IConsumableInfo* Consumable() const;
};

// An award with what a VIP player gets instead.
class EntityVip : public Entity {
public:
    int32_t vipAmount = 0;
    float vipLifeTime = 0;
    SimplePrice vipPrice;

    explicit EntityVip(const core::JsonNode& dictionary);

    std::string VipText() const { return AmountText(vipAmount, vipLifeTime, vipPrice); }
};

}  // namespace Halvo
