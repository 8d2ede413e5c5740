#include "game/social/Player.h"

#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/text/EnumText.h"

namespace HV::Models {

Player Player::Create(const JsonPrefs& prefs) {
    Player player;
    player.id_ = prefs.ValueInt("id");
    player.nickName_ = prefs.ValueString("nickName");
    player.score_ = prefs.ValueInt("score");
    player.lastActivityTimestamp_ = prefs.ValueLong("lastActiveTime");
    player.isVip_ = prefs.ValueBool("isVip");
    const std::string uid = prefs.ValueString("uid");
    if (!uid.empty()) {
        player.social_ =
            SocialAccount{core::ParseEnumText<SocialPlatform>(prefs.ValueString("socialPlatform"), true)
                              .value_or(SocialPlatform::Undefined),
                          uid};
    }
    if (const core::JsonNode* clan = prefs.Value("clan"); clan != nullptr && clan->is_object())
        player.clan_ = HV::Models::Clan::Create(JsonPrefs(std::make_shared<const core::JsonNode>(*clan)));
    return player;
}

}  // namespace HV::Models
