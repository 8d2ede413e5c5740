#include "tools/gameserver/PlayerInfo.h"

#include <string>

#include "tools/gameserver/ShopRules.h"

namespace gameserver::player_info {

using Json = nlohmann::ordered_json;

Json PublicCard(std::int64_t playerId, const Json& profile, const PlayerLocation& location,
                std::int64_t unixNow) {
    const Json& name = shop::At(profile, "NickName");
    return Json{{"id", playerId},
                {"nickName", name.is_string() ? name.get<std::string>() : std::string()},
                {"level", shop::Level(profile)},
                {"isVip", shop::IsVip(profile, shop::ClientNow(unixNow))},
                {"country", location.countryCode},
                {"region", location.region}};
}

}  // namespace gameserver::player_info
