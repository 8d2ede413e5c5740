/*
 * Builds the card by picking single members out of the stored profile, so a member added to the
 * profile stays out of the card until it is named here.
 */
#include "tools/gameserver/PlayerInfo.h"

#include <optional>
#include <string>

#include "tools/gameserver/ShopRules.h"

namespace gameserver::player_info {

using Json = nlohmann::ordered_json;

Json PublicCard(std::int64_t playerId, const Json& profile, const PlayerLocation& location,
                std::int64_t unixNow, std::int64_t lastActiveTime) {
    const Json& name = shop::At(profile, "NickName");
    Json tanks = Json::array();
    // The keys of "Tanks" are ids written as text. A key that yields no id is skipped, and a
    // profile whose "Tanks" is missing or not an object gives an empty list.
    if (const Json& owned = shop::At(profile, "Tanks"); owned.is_object())
        for (const auto& [key, vehicle] : owned.items())
            if (const std::optional<std::int64_t> id = shop::Id(key))
                tanks.push_back(*id);
    return Json{{"id", playerId},
                {"nickName", name.is_string() ? name.get<std::string>() : std::string()},
                {"level", shop::Level(profile)},
                {"isVip", shop::IsVip(profile, shop::ClientNow(unixNow))},
                {"country", location.countryCode},
                {"region", location.region},
                {"lastActiveTime", lastActiveTime},
                {"tanks", std::move(tanks)}};
}

}  // namespace gameserver::player_info
