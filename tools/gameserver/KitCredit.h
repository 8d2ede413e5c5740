#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/gameserver/ShopRules.h"

// What a bank kit gives, from the server's own kit records: the options' "Kits" holds, under "Newbie" and
// "Pro", the kits by entity key in the form the profile's "Kits" shows them ("itemId" names the store
// product). A kit's VIP time is its product's "vipSeconds", a currency kit gives its "displayedAmount", a
// vehicle kit its "content": the vehicle, a rental of the pattern and the decal on it and its decorations.
// A currency kit's "dailyReward" is queued as its award: the newbie gold kit's, the other kits' in
// "KitsAwards"; the purchase pays the first day's and "KitPayouts" holds the days left of its "duration".
namespace gameserver::kit_credit {

// The kit's changes to the profile, the bought kit taken out of the profile's "Kits"; a kit the records lack,
// outside its window, or whose contents the server cannot give is refused.
ShopVerdict Credit(const nlohmann::ordered_json& options, const nlohmann::ordered_json& profile,
                   const nlohmann::ordered_json& product, std::int64_t unixNow);

// Each server day that has begun since a kit's last payout queues its day's reward, until its days are paid;
// the newbie gold kit's waits until the one before it is taken. None when nothing is due.
std::optional<nlohmann::ordered_json> SettlePayouts(const nlohmann::ordered_json& profile,
                                                    std::int64_t unixNow);

}  // namespace gameserver::kit_credit
