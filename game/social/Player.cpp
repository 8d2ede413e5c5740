/*
 * Builds players from JSON records and judges from the corrected server clock whether they are
 * online. The Player constructor reads the plain values by key, leaves the choice of network to
 * Social::Create and takes the clan from a nested object. Friend rows and friend requests go
 * through the same constructor, so a change to the record's reading reaches them too.
 */
#include "game/social/Player.h"

#include <functional>

#include "engine/base/EnumNames.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/ui/TextCase.h"

namespace HV::Models {

namespace {
constexpr double ONLINE_SECONDS = 300;
// The order is a priority: the first platform with a uid wins, so a record with both "mail" and
// "facebook" gives Facebook, and an "undefined" key beats every network.
constexpr SocialPlatform PLATFORMS_IN_ORDER[] = {SocialPlatform::Undefined, SocialPlatform::Facebook,
                                                 SocialPlatform::Vkontakte, SocialPlatform::Odnoklassniki,
                                                 SocialPlatform::Mail};
}  // namespace

std::string PlatformKey(SocialPlatform platform) {
    // The key comes from the enumerator's name, Vkontakte giving "vkontakte", so renaming an
    // enumerator changes which key is read from the records.
    return TextCase::ToLower(engine::EnumName(platform));
}

std::optional<Social> Social::Create(const JsonPrefs& prefs) {
    for (SocialPlatform platform : PLATFORMS_IN_ORDER) {
        std::string uid = prefs.ValueString(PlatformKey(platform));
        if (!uid.empty())
            return Social(platform, std::move(uid));
    }
    return std::nullopt;
}

std::string Social::ToString() const {
    return core::Format("[Social: Platform={0}, Uid={1}]", engine::EnumName(platform), uid);
}

// Within the class, Social and Clan name the accessors, so the types have to be written with their
// namespace.
Player::Player(int32_t id, std::string nickName, int32_t score, SocialPlatform platform, std::string uid,
               int64_t lastActivityTimestamp, bool isVip, std::optional<HV::Models::Clan> clan)
    : id_(id),
      nickName_(std::move(nickName)),
      score_(score),
      lastActivityTimestamp_(lastActivityTimestamp),
      isVip_(isVip),
      social_(HV::Models::Social(platform, std::move(uid))),
      clan_(std::move(clan)) {}

Player::Player(const JsonPrefs& prefs)
    : id_(prefs.ValueInt(PLAYERID_KEY)),
      nickName_(prefs.ValueString(NICKNAME_KEY)),
      score_(prefs.ValueInt(SCORE_KEY)),
      lastActivityTimestamp_(prefs.ValueLong(LAST_ACTIVITY_TIMESTAMP_KEY)),
      isVip_(prefs.ValueBool(VIP_KEY)),
      social_(HV::Models::Social::Create(prefs)) {
    // The clan node is copied into a tree of its own because JsonPrefs takes shared ownership of
    // its document, while this node belongs to the parent record.
    if (const core::JsonNode* clan = prefs.Value(CLAN_KEY); clan != nullptr && clan->is_object())
        clan_ = HV::Models::Clan::Create(JsonPrefs(std::make_shared<const core::JsonNode>(*clan)));
}

bool Player::IsOnline() const {
    if (lastActivityTimestamp_ < 1)
        return false;
    // Rounded to whole seconds before comparing: at 1000.4 the clock counts as 1000, so activity
    // at 701 is 299 seconds old and online, and at 700 it is 300 and offline. A timestamp ahead of
    // the clock gives a negative age and counts as online.
    const double now = core::RoundHalfToEven(GameData::CorrectedCurrentTimeStamp());
    return now - static_cast<double>(lastActivityTimestamp_) < ONLINE_SECONDS;
}

std::string Player::ToString() const {
    return core::Format(
        "[Player: Id={0}, NickName={1}, Score={2}, Social={3}, LastActivityTimestamp={4}, Vip={5}, Clan={6}]",
        id_, nickName_, score_, social_ ? social_->ToString() : std::string(), lastActivityTimestamp_,
        isVip_ ? "True" : "False", clan_ ? clan_->name : std::string());
}

ScoresFriend::ScoresFriend(const JsonPrefs& prefs) : Player(prefs), status_(prefs.ValueInt("status")) {}

RequestToAddAsFriend::RequestToAddAsFriend(const JsonPrefs& request) : sender_(Player::Create(request)) {}

size_t RequestToAddAsFriend::GetHashCode() const {
    // Hashes the same id that Equals compares, so equal requests land in the same bucket; the two
    // must change together.
    return std::hash<int32_t>{}(sender_.Id());
}

}  // namespace HV::Models
