#include "game/social/FriendsManager.h"

#include <memory>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/data/GameData.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"

ENGINE_REGISTER_COMPONENT(FriendsManager, "FriendsManager");

namespace {
constexpr core::InstanceSlot<FriendsManager> instance{};
constexpr int TIMER_PRIORITY = 3;
}  // namespace

FriendsManager::FriendsManager() = default;
FriendsManager::~FriendsManager() = default;

FriendsManager* FriendsManager::Instance() {
    return instance.get();
}

void FriendsManager::Awake() {
    instance.Take(this);
    sceneChanged_ = engine::SceneManager::activeSceneChanged().Subscribe(
        engine::Delegate<void(engine::Scene*, engine::Scene*)>::Bind(this,
                                                                     &FriendsManager::OnActiveSceneChanged));
    // Made on first use, which may come while the hangar is already open.
    if (GameData::IsHangarScene())
        ArriveInHangar();
}

void FriendsManager::ArriveInHangar() {
    ForceUpdateFriends();
    if (!ticking_)
        Dispatcher::Subscribe<EventId::TimerTick, &FriendsManager::OnTimerTick>(this, TIMER_PRIORITY);
    ticking_ = true;
}

void FriendsManager::OnDestroy() {
    sceneChanged_.Disconnect();
    if (ticking_)
        Dispatcher::Unsubscribe<EventId::TimerTick, &FriendsManager::OnTimerTick>(this);
    instance.Release(this);
}

void FriendsManager::OnActiveSceneChanged(engine::Scene*, engine::Scene*) {
    if (GameData::IsHangarScene()) {
        // Still ticking: this arrival was met when the manager was made.
        if (!ticking_)
            ArriveInHangar();
    } else if (ticking_) {
        Dispatcher::Unsubscribe<EventId::TimerTick, &FriendsManager::OnTimerTick>(this);
        ticking_ = false;
    }
}

void FriendsManager::OnTimerTick(EventInfo_SimpleEvent&) {
    UpdateFriends();
}

void FriendsManager::ForceUpdateFriends() {
    if (!GameData::ServerDataReceived())
        return;
    Http::Manager::StartAsyncRequest(Http::Manager::CreateRequest("/statistics/friends"),
                                     engine::MakeDelegate(this, &FriendsManager::OnFriendsList),
                                     engine::MakeDelegate(this, &FriendsManager::OnFriendsFailed));
    nextFriendsUpdateTime_ = GameData::CurrentTimeStamp() + friendsUpdateInterval;
}

void FriendsManager::UpdateFriends() {
    if (nextFriendsUpdateTime_ < GameData::CurrentTimeStamp())
        ForceUpdateFriends();
}

void FriendsManager::OnFriendsList(Http::Response& response) {
    const core::JsonNode* data = response.Data();
    CoroutineHelper::Play(TakeAnswer(data != nullptr ? *data : core::JsonNode()));
}

void FriendsManager::OnFriendsFailed(Http::Response&) {
    engine::Debug::Log("Friends update failed");
}

void FriendsManager::SetFriendsScoresData(const core::JsonNode& rows) {
    friendsScoresData_ = std::make_unique<core::JsonNode>(rows.is_array() ? rows : core::JsonNode::array());
}

engine::Routine FriendsManager::TakeAnswer(core::JsonNode answer) {
    const engine::Ref<FriendsManager> self(this);
    while (self && self->friendsUpdateInProgress_)
        co_yield nullptr;
    if (!self)
        co_return;
    friendsUpdateInProgress_ = true;
    if (takeFriendsList) {
        auto taking = std::make_unique<engine::Routine>(takeFriendsList(std::move(answer)));
        co_yield std::move(taking);
    }
    if (self)
        self->friendsUpdateInProgress_ = false;
}
