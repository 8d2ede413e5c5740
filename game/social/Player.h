#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "game/data/Clan.h"
#include "game/data/SocialPlatform.h"

class JsonPrefs;

namespace HV::Models {

// Another player as the boards and the social features know it.
class Player {
public:
    // The account of a social network behind the player, when there is one.
    struct SocialAccount {
        SocialPlatform platform = SocialPlatform::Undefined;
        std::string uid;
        friend bool operator==(const SocialAccount&, const SocialAccount&) = default;
    };

    Player() = default;
    Player(int32_t id, std::string nickName) : id_(id), nickName_(std::move(nickName)) {}
    Player(SocialPlatform platform, std::string uid) : social_(SocialAccount{platform, std::move(uid)}) {}

    // "id", "nickName", "score", "lastActiveTime" (Unix seconds), "isVip", "uid" with "socialPlatform" (a
    // name or number), and "clan" (an object; none otherwise). Unreadable values take their defaults.
    static Player Create(const JsonPrefs& prefs);

    int32_t Id() const { return id_; }
    const std::string& NickName() const { return nickName_; }
    void SetNickName(std::string value) { nickName_ = std::move(value); }
    int32_t Score() const { return score_; }
    int64_t LastActivityTimestamp() const { return lastActivityTimestamp_; }
    bool IsVip() const { return isVip_; }
    const std::optional<SocialAccount>& Social() const { return social_; }
    void SetSocial(std::optional<SocialAccount> value) { social_ = std::move(value); }
    const std::optional<HV::Models::Clan>& Clan() const { return clan_; }
    void SetActivity(int64_t lastActivityTimestamp, bool isVip) {
        lastActivityTimestamp_ = lastActivityTimestamp;
        isVip_ = isVip;
    }

private:
    int32_t id_ = 0;
    std::string nickName_;
    int32_t score_ = 0;
    int64_t lastActivityTimestamp_ = 0;
    bool isVip_ = false;
    std::optional<SocialAccount> social_;
    std::optional<HV::Models::Clan> clan_;
};

}  // namespace HV::Models
