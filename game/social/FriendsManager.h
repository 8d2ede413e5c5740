#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "engine/scene/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/core/json/JsonFwd.h"
#include "game/core/tools/Hook.h"
#include "game/social/Player.h"

namespace Http {
class Request;
class Response;
}  // namespace Http

// The player's friends as the game server knows them: loaded at every arrival in the hangar and again while
// it stays open once the interval has passed; each list also fills the leaderboard's friends page.
class FriendsManager : public engine::Script {
public:
    static constexpr double friendsUpdateInterval = 300;

    // Where a friend-list answer is taken while the hangar holds the leaderboard: fills its friends page
    // and hands the list's rows to `store`.
    static inline core::Hook<engine::Routine(core::JsonNode answer)> takeFriendsList{
        "FriendsManager::takeFriendsList"};

    FriendsManager();
    ~FriendsManager() override;

    static FriendsManager* Instance();

    void ForceUpdateFriends();
    void UpdateFriends();
    // The "stats" list of the last friend-list answer taken; null before the first.
    const core::JsonNode* FriendsScoresData() const { return friendsScoresData_.get(); }
    // Also the list the button rules answer from: each row by its "id", with its "status".
    void SetFriendsScoresData(const core::JsonNode& rows);
    // The rows of the last list taken by player id; none before the first.
    const std::optional<std::map<int32_t, HV::Models::ScoresFriend>>& Friends() const { return friends_; }

    // The player's network friends' uids and the network they are of; sent beside the friend requests.
    std::vector<std::string> socialFriendsUids;
    std::string social;

    // Whether another player's add or remove entry applies: neither before a list was taken, for the
    // player itself nor for a network friend; add for a player not on the list or blocked, remove for one
    // pending, accepted or declined.
    bool CanShowAddToFriendsButton(int32_t playerId) const;
    bool CanShowRemoveFromFriendsButton(int32_t playerId) const;
    bool CheckIfAlreadyFriends(int32_t playerId) const;
    // On the list with a network identity whose uid is among `socialFriendsUids`.
    bool IsSocialFriend(int32_t playerId) const;
    bool HasAcceptedFriends() const;
    // Send the request; the answer's list replaces the current one, then `onSuccess` runs. A failure shows
    // a notice.
    void AddToFriends(const HV::Models::Player& player, std::function<void()> onSuccess = {});
    void RemoveFromFriends(int32_t playerId, std::function<void()> onSuccess = {});
    // Answer the request `playerId` sent; a failure is logged with the server's error, then `onFail` runs.
    void AcceptFriendshipRequest(int32_t playerId, std::function<void()> onSuccess = {},
                                 std::function<void()> onFail = {});
    void DeclineFriendshipRequest(int32_t playerId, std::function<void()> onSuccess = {},
                                  std::function<void()> onFail = {});
    // The network friends and their network, when both are known.
    void AddSocialFriendsToRequest(Http::Request& request) const;
    bool UpdateInProgress() const { return friendsUpdateInProgress_; }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine TakeAnswer(core::JsonNode answer);
    void OnFriendsList(Http::Response& response);
    void OnFriendsFailed(Http::Response& response);
    void AnswerRequest(const char* path, const char* errorText, int32_t playerId,
                       std::function<void()> onSuccess, std::function<void()> onFail);
    std::shared_ptr<Http::Request> FriendRequest(const char* path, int32_t playerId) const;
    // The success handler of a friend request: its answer is taken as the list, then `onSuccess` runs.
    std::function<void(Http::Response&)> TakeListThen(std::function<void()> onSuccess);
    void ArriveInHangar();
    void OnActiveSceneChanged(engine::Scene*, engine::Scene*);
    void OnTimerTick(EventInfo_SimpleEvent&);

    double nextFriendsUpdateTime_ = 0;
    bool friendsUpdateInProgress_ = false;
    bool ticking_ = false;
    std::unique_ptr<core::JsonNode> friendsScoresData_;
    std::optional<std::map<int32_t, HV::Models::ScoresFriend>> friends_;
    engine::Connection sceneChanged_;
};
