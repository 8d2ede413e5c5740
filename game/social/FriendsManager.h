#pragma once

#include <memory>

#include "engine/base/Event.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "engine/scene/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/core/json/JsonFwd.h"
#include "game/core/tools/Hook.h"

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
    void SetFriendsScoresData(const core::JsonNode& rows);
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
    engine::Connection sceneChanged_;
};
