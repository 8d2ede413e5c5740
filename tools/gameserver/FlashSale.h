#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace gameserver::flash_sale {

// The options' "FlashSale" puts one bank product on sale for each player once: {"enabled", "id" (a product
// of "DonateCatalog"), "lifetime" (seconds), "price" (what the pack credits during the sale)}. The player's
// sale is the profile's "FlashSale" {"id", "lifetimeEnd"}, and the products already offered are its
// "FlashSalesOffered".

// The profile changes that start the player's sale or end a sale whose time is over; none when nothing
// changes.
std::optional<nlohmann::ordered_json> Settle(const nlohmann::ordered_json& options,
                                             const nlohmann::ordered_json& profile, std::int64_t unixNow);
// The running sale of the profile, none when it holds none or its time is over.
std::optional<nlohmann::ordered_json> Running(const nlohmann::ordered_json& profile, std::int64_t unixNow);
// What a purchase of `productId` credits while the player's sale of it runs: the options' sale price
// ({"currency", "value"}); none outside the sale, and none when the options no longer sell it.
std::optional<nlohmann::ordered_json> Price(const nlohmann::ordered_json& options,
                                            const nlohmann::ordered_json& profile,
                                            const std::string& productId, std::int64_t unixNow);

}  // namespace gameserver::flash_sale
