#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "game/data/Clan.h"
#include "game/data/SocialPlatform.h"

class JsonPrefs;

namespace HV::Models {

// The key of a network's uid in a player record, and the network's part of a logo's name: "vkontakte".
std::string PlatformKey(SocialPlatform platform);

// Where another player stands on the friend list.
enum class FriendStatus : int32_t {
    STATUS_PENDING = 0,
    STATUS_ACCEPTED = 1,
    STATUS_DECLINED = 2,
    STATUS_BLOCKED = 3
};

// A player's identity on a social network.
struct Social {
    std::string FirstName;
    std::string LastName;
    std::string AvatarURL;
    SocialPlatform platform = SocialPlatform::Undefined;
    std::string uid;

    Social() = default;
    Social(SocialPlatform platform, std::string uid) : platform(platform), uid(std::move(uid)) {}
    Social(SocialPlatform platform, std::string uid, std::string firstName, std::string lastName,
           std::string avatarUrl)
        : FirstName(std::move(firstName)),
          LastName(std::move(lastName)),
          AvatarURL(std::move(avatarUrl)),
          platform(platform),
          uid(std::move(uid)) {}

    // The first network, in the networks' order, whose key holds a non-empty uid; none without one.
    static std::optional<Social> Create(const JsonPrefs& prefs);

    SocialPlatform Platform() const { return platform; }
    const std::string& Uid() const { return uid; }
    std::string ToString() const;
    friend bool operator==(const Social&, const Social&) = default;
};

// Another player (or, in a few places, the local one) as the boards and the social features know it.
class Player {
public:
    static constexpr const char* PLAYERID_KEY = "id";
    static constexpr const char* NICKNAME_KEY = "nickName";
    static constexpr const char* SCORE_KEY = "score";
    static constexpr const char* LAST_ACTIVITY_TIMESTAMP_KEY = "lastActiveTime";
    static constexpr const char* VIP_KEY = "isVip";
    static constexpr const char* CLAN_KEY = "clan";

    Player() = default;
    Player(int32_t id, std::string nickName) : id_(id), nickName_(std::move(nickName)) {}
    Player(SocialPlatform platform, std::string uid)
        : social_(HV::Models::Social(platform, std::move(uid))) {}
    Player(SocialPlatform platform, std::string uid, std::string firstName, std::string lastName,
           std::string avatarUrl)
        : social_(HV::Models::Social(platform, std::move(uid), std::move(firstName), std::move(lastName),
                                     std::move(avatarUrl))) {}
    // Always with a social identity, also for no network and an empty uid.
    Player(int32_t id, std::string nickName, int32_t score, SocialPlatform platform, std::string uid,
           int64_t lastActivityTimestamp, bool isVip, std::optional<HV::Models::Clan> clan);
    // A player record; unreadable values take their defaults, and "clan" counts only as an object.
    explicit Player(const JsonPrefs& prefs);
    static Player Create(const JsonPrefs& prefs) { return Player(prefs); }

    int32_t Id() const { return id_; }
    void SetId(int32_t value) { id_ = value; }
    const std::string& NickName() const { return nickName_; }
    void SetNickName(std::string value) { nickName_ = std::move(value); }
    int32_t Score() const { return score_; }
    void SetScore(int32_t value) { score_ = value; }
    int64_t LastActivityTimestamp() const { return lastActivityTimestamp_; }
    void SetLastActivityTimestamp(int64_t value) { lastActivityTimestamp_ = value; }
    bool IsVip() const { return isVip_; }
    void SetIsVip(bool value) { isVip_ = value; }
    const std::optional<HV::Models::Social>& Social() const { return social_; }
    void SetSocial(std::optional<HV::Models::Social> value) { social_ = std::move(value); }
    const std::optional<HV::Models::Clan>& Clan() const { return clan_; }
    void SetClan(std::optional<HV::Models::Clan> value) { clan_ = std::move(value); }
    const std::string& CountryCode() const { return countryCode_; }
    void SetCountryCode(std::string value) { countryCode_ = std::move(value); }

    // Active within the last five minutes of the server's clock; never without a recorded activity.
    bool IsOnline() const;
    std::string ToString() const;

private:
    int32_t id_ = 0;
    std::string nickName_;
    int32_t score_ = 0;
    int64_t lastActivityTimestamp_ = 0;
    bool isVip_ = false;
    std::optional<HV::Models::Social> social_;
    std::optional<HV::Models::Clan> clan_;
    std::string countryCode_;
};

// One row of the friend list.
class ScoresFriend : public Player {
public:
    ScoresFriend() = default;
    // The player record with its "status".
    explicit ScoresFriend(const JsonPrefs& prefs);
    FriendStatus Status() const { return static_cast<FriendStatus>(status_); }

private:
    int32_t status_ = 0;
};

// A player who asked to become a friend; two requests are the same when their senders' ids are.
class RequestToAddAsFriend {
public:
    explicit RequestToAddAsFriend(const JsonPrefs& request);
    const Player& Sender() const { return sender_; }
    bool Equals(const RequestToAddAsFriend& other) const { return sender_.Id() == other.sender_.Id(); }
    friend bool operator==(const RequestToAddAsFriend& a, const RequestToAddAsFriend& b) {
        return a.Equals(b);
    }
    size_t GetHashCode() const;

private:
    Player sender_;
};

}  // namespace HV::Models
