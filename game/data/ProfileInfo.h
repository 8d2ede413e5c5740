#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/EnumNames.h"
#include "engine/math/Color.h"
#include "game/core/JsonFwd.h"

// The local player's profile: one per process, static, with its start values until a profile is loaded.
class ProfileInfo {
public:
    enum class PriceCurrency : int32_t { Silver = 0, Gold = 1 };

    // An amount of one currency. A price that may be missing is a std::optional<Price>.
    class Price {
    public:
        int32_t value = 0;
        PriceCurrency currency = PriceCurrency::Silver;

        Price(int32_t value, PriceCurrency currency) : value(value), currency(currency) {}
        static Price Gold(int32_t amount) { return {amount, PriceCurrency::Gold}; }
        static Price Silver(int32_t amount) { return {amount, PriceCurrency::Silver}; }

        explicit operator bool() const { return value != 0; }
        // A missing price is false, as a price of nothing is.
        static bool ToBool(const std::optional<Price>& price) { return price && static_cast<bool>(*price); }

        // {"currency": member name, "value": the amount as a decimal text}.
        core::JsonNode ToDictionary() const;
        // "value" a number or a decimal text, 0 when absent; "currency" a member name in any letter case or
        // a number, Silver when absent or unreadable. No dictionary gives 0 silver.
        static Price FromDictionary(const core::JsonNode* dictionary);
        std::string ToString() const;
        // Grouped digits in the player's culture.
        std::string LocalizedValue() const;
        std::string SpriteName() const;
        bool PlayerHasThisMoney() const;
        // The currency's text colour in the build's title; white where the title has none.
        engine::Color MoneySpecificColor() const;
        // The bank pack sprite for this amount.
        std::string GetBankSpriteByPriceRange() const;

        friend bool operator==(const Price&, const Price&) = default;
    };

    ProfileInfo() = delete;

    static inline int32_t gold = 0;
    static inline int32_t silver = 0;
    static inline int32_t level = 1;
    static inline bool isPlayerVIP = false;

    static int32_t Gold() { return gold; }
    static int32_t Silver() { return silver; }
    static int32_t Level() { return level; }
    static bool IsPlayerVIP() { return isPlayerVIP; }

    // The balance of the currency; 0 for a value that names none.
    static int32_t GetMoneyValue(PriceCurrency currency);
    static bool CanBuy(const Price& price);
    // Both change the client's copy only and announce ProfileMoneyChange (gold, silver). A credit is
    // refused during the battle tutorial, for a negative amount or a currency without a balance, and when
    // the balance would pass the 32-bit range; a debit for a negative amount or one the player cannot pay.
    static bool ReplenishBalance(const Price& price);
    static bool WriteoffBalance(const Price& price);

private:
    static int32_t* Balance(PriceCurrency currency);
    static void SendMoneyChange();
};

constexpr auto EnumNameTable(ProfileInfo::PriceCurrency) {
    using enum ProfileInfo::PriceCurrency;
    return std::to_array<engine::EnumEntry<ProfileInfo::PriceCurrency>>({{Silver, "Silver"}, {Gold, "Gold"}});
}
