#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "tools/gameserver/ShopRules.h"

// The options' "HalvoOffer" games: install another title after a click on its offer and get its award once.
// The player's progress is the profile's "HalvoOffers", an object of offer id to {"status": "Clicked" or
// "Installed"}, which only these two requests change.
namespace gameserver::game_offers {

// The id that ends a "/halvo/offers/click/" or "/halvo/offers/install/" path: letters, digits, '.', '_'
// and '-', at most 64 of them.
inline constexpr const char* idPattern = "[A-Za-z0-9._-]{1,64}";

// The click on an enabled offer of the options marks it clicked, unless it is installed already.
ShopVerdict Click(const nlohmann::ordered_json& options, const nlohmann::ordered_json& profile,
                  const std::string& id);
// The installation of a clicked offer pays its award and marks it installed; one reported again changes
// nothing, and one never clicked is refused.
ShopVerdict Install(const nlohmann::ordered_json& options, const nlohmann::ordered_json& profile,
                    const std::string& id);

}  // namespace gameserver::game_offers
