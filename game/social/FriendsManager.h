#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "engine/base/Event.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "engine/scene/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/core/json/JsonFwd.h"
#include "game/core/tools/Hook.h"
#include "game/social/Player.h"

namespace Http {
class Response;
}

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
    // Also the list the button rules answer from: each row's "id" with its "status".
    void SetFriendsScoresData(const core::JsonNode& rows);
    // The statuses of the last list taken by player id; none before the first.
    const std::optional<std::map<int32_t, HV::Models::FriendStatus>>& Friends() const { return friends_; }

    // Whether another player's add or remove entry applies: neither before a list was taken nor for the
    // player itself; add for a player not on the list or blocked, remove for one pending, accepted or
    // declined.
    bool CanShowAddToFriendsButton(int32_t playerId) const;
    bool CanShowRemoveFromFriendsButton(int32_t playerId) const;
    // Send the request; the answer's list replaces the current one, then `onSuccess` runs. A failure shows
    // a notice.
    void AddToFriends(const HV::Models::Player& player, std::function<void()> onSuccess = {});
    void RemoveFromFriends(int32_t playerId, std::function<void()> onSuccess = {});
    bool UpdateInProgress() const { return friendsUpdateInProgress_; }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine TakeAnswer(core::JsonNode answer);
    void OnFriendsList(Http::Response& response);
    void OnFriendsFailed(Http::Response& response);
    void ArriveInHangar();
    void OnActiveSceneChanged(engine::Scene*, engine::Scene*);
    void OnTimerTick(EventInfo_SimpleEvent&);

    double nextFriendsUpdateTime_ = 0;
    bool friendsUpdateInProgress_ = false;
    bool ticking_ = false;
    std::unique_ptr<core::JsonNode> friendsScoresData_;
    std::optional<std::map<int32_t, HV::Models::FriendStatus>> friends_;
    engine::Connection sceneChanged_;
};
