#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/EnumNames.h"
#include "game/core/json/fwd.h"
#include "game/data/ProfileInfo.h"

// A product of the bank sold for real money: a currency pack, a VIP period or a bundle kit.
class HalvoProduct {
public:
    enum class ProductType : int32_t { Silver = 0, Gold = 1, Vip = 2, Kit = 3, All = 4 };

    // The store's product id, the catalogue key.
    std::string ID;
    int32_t IDInt = 0;
    ProductType Type = ProductType::Silver;
    std::string Title;
    // Empty: the pack picks its sprite by rule.
    std::string SpriteName;
    int32_t VIPSeconds = 0;
    // What the pack gives in game.
    std::optional<ProfileInfo::Price> Price;
    // The extra shown on the pack's sticker while no bank offer of its currency runs.
    std::optional<ProfileInfo::Price> BonusPrice;
    std::optional<ProfileInfo::Price> FullPrice;
    bool ShowBonusPrice = false;
    // The real-money cost shown to the player, in Currency.
    double CostForPlayer = 0;
    // Inactive products are never listed and attract no offers.
    bool IsActive = false;
    bool Animated = false;
    bool ForCash = false;
    // ISO code.
    std::string Currency;

    // One element of the options' "DonateCatalog".
    explicit HalvoProduct(const JsonPrefs& prefs);
};

constexpr auto EnumNameTable(HalvoProduct::ProductType) {
    using enum HalvoProduct::ProductType;
    return std::to_array<engine::EnumEntry<HalvoProduct::ProductType>>(
        {{Silver, "Silver"}, {Gold, "Gold"}, {Vip, "Vip"}, {Kit, "Kit"}, {All, "All"}});
}
