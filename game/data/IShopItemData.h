/*
 * Lets callers handle shop entities of different kinds through one set of queries, with
 * SetDiscount as the only call that changes the entity.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/data/ProfileInfo.h"
#include "game/data/fwd.h"

// What the shop cells, action boxes and sale queries see of a shop entity.
class IShopItemData {
public:
    // Virtual so that an entity can be deleted through this interface.
    virtual ~IShopItemData() = default;

    virtual int32_t Id() const = 0;
    virtual ShopItemType Type() const = 0;
    virtual bool LockCondition() const = 0;
    virtual bool IsForVip() const = 0;
    virtual bool VipCondition() const = 0;
    virtual bool IsHidden() const = 0;
    virtual bool IsComingSoon() const = 0;
    virtual int32_t AvailabilityLevel() const = 0;
    virtual bool IsAvailableByLevel() const = 0;
    virtual std::string Description() const = 0;
    virtual int32_t Position() const = 0;
    // May be empty, as may DiscountedPrice, so callers must check before reading the value.
    virtual std::optional<ProfileInfo::Price> Price() const = 0;
    virtual void SetDiscount(Halvo::DiscountInfo discount) = 0;
    virtual bool HasActiveDiscount() const = 0;
    virtual std::optional<ProfileInfo::Price> DiscountedPrice() const = 0;
};
