#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "tools/gameserver/ShopRules.h"

// The rules the server holds over permanent decorations. The catalogue ("TanksData"/"decorations") names each
// decoration's target kind ("Tank" or "Crew"), its slot ("Camouflage", "Decal" or "Flag"), the one target it
// may be made for ("targetId") and its price; a running "DiscountOfferItems"/"DecorationOffers" offer lowers
// the price. A target's decorations are the list "ownedDecorations" of its record ("Tanks" for vehicles,
// "Crews" for crews), each {"id", "current"}; at most one of a slot is current.
namespace gameserver::decoration_shop {

enum class Target { Tank, Crew };

// Buys the decoration for the target and puts it on in place of the one of its slot.
ShopVerdict Buy(const nlohmann::ordered_json& options, const nlohmann::ordered_json& profile, Target target,
                const std::string& targetId, const std::string& decorationId, std::int64_t clientNow,
                std::int64_t unixNow);
// Puts an owned decoration on in place of the one of its slot.
ShopVerdict Install(const nlohmann::ordered_json& options, const nlohmann::ordered_json& profile,
                    Target target, const std::string& targetId, const std::string& decorationId);
// Takes an owned decoration that is on off again.
ShopVerdict Uninstall(const nlohmann::ordered_json& options, const nlohmann::ordered_json& profile,
                      Target target, const std::string& targetId, const std::string& decorationId);

}  // namespace gameserver::decoration_shop
