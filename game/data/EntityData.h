#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/core/json/fwd.h"
#include "game/data/DiscountInfo.h"
#include "game/data/IShopItemData.h"
#include "game/data/ProfileInfo.h"

// The base of every shop catalogue entry.
class EntityData : public IShopItemData {
public:
    int32_t Id() const final { return id; }
    // The player's level is below the entry's.
    bool LockCondition() const override;
    bool IsForVip() const final { return isVip; }
    // The player is VIP or the entry is not VIP-only.
    bool VipCondition() const final;
    bool IsHidden() const final { return isHidden; }
    bool IsComingSoon() const final { return isComingSoon; }
    int32_t AvailabilityLevel() const final { return availabilityLevel; }
    // The player's level is above the entry's, so at an equal level the entry is neither locked nor
    // available by level.
    bool IsAvailableByLevel() const final;
    std::string Description() const override { return {}; }
    int32_t Position() const final { return position; }
    std::optional<ProfileInfo::Price> Price() const override { return price; }
    // Replaces an earlier record.
    void SetDiscount(Halvo::DiscountInfo value) final { discount = value; }
    bool HasActiveDiscount() const final { return discount && discount->IsActive(); }
    // With an active discount a new price from it; otherwise Price.
    std::optional<ProfileInfo::Price> DiscountedPrice() const final;
    // The attached record's percent, active or not.
    int32_t DiscountVal() const { return discount ? discount->val : 0; }
    Halvo::DiscountInfo* Discount() { return discount ? &*discount : nullptr; }
    const Halvo::DiscountInfo* Discount() const { return discount ? &*discount : nullptr; }

protected:
    // Reads "id", "position", "hidden" (else "isHidden"), "vip" (else "isVip"), "comingSoon",
    // "availabilityLevel" and "price".
    explicit EntityData(const JsonPrefs& prefs);

    int32_t id = 0;
    int32_t availabilityLevel = 0;
    bool isHidden = false;
    bool isVip = false;
    bool isComingSoon = false;
    std::optional<ProfileInfo::Price> price;
    int32_t position = 0;
    std::optional<Halvo::DiscountInfo> discount;
};
