/*
 * Keeps the player's friends list up to date while the hangar is open, answers questions about it
 * and sends the friendship requests. Lists arrive from the periodic request and from successful
 * friendship requests alike; each goes through OnFriendsList to TakeAnswer, which hands it to the
 * takeFriendsList hook, and SetFriendsScoresData rebuilds the map that the queries read. friends_
 * stays unset until a first list is taken, and the queries then answer false. Requests finish
 * later, so their callbacks go through a Ref or a delegate instead of relying on the caller's
 * data.
 */
#include "game/social/FriendsManager.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/Clock.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"
#include "game/social/Player.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"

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

// Subscribing reports only later scene changes, so a hangar that is already open has to be met by
// hand here.
void FriendsManager::Awake() {
    instance.Take(this);
    sceneChanged_ = engine::SceneManager::activeSceneChanged().Subscribe(
        engine::Delegate<void(engine::Scene*, engine::Scene*)>::Bind(this,
                                                                     &FriendsManager::OnActiveSceneChanged));
    // Made on first use, which may come while the hangar is already open.
    if (GameData::IsHangarScene())
        ArriveInHangar();
}

// ticking_ guards the subscription, so that the timer handler is never added twice. It is also
// what tells OnActiveSceneChanged that this arrival was already handled.
void FriendsManager::ArriveInHangar() {
    ForceUpdateFriends();
    if (!ticking_)
        Dispatcher::Subscribe<EventId::TimerTick, &FriendsManager::OnTimerTick>(this, TIMER_PRIORITY);
    ticking_ = true;
}

// The tick subscription exists only while ticking_ is set, so it is removed on that condition;
// left in place, it would call a destroyed manager.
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
    // Returning here leaves the next update time untouched, so UpdateFriends tries again on a
    // later tick as soon as the server's data is there.
    if (!GameData::ServerDataReceived())
        return;
    Http::Manager::StartAsyncRequest(Http::Manager::CreateRequest("/statistics/friends"),
                                     engine::MakeDelegate(this, &FriendsManager::OnFriendsList),
                                     engine::MakeDelegate(this, &FriendsManager::OnFriendsFailed));
    // Counted from the sending and not from the answer, so a failed request also waits a full
    // interval before the next one, and ticks during a slow request do not send more.
    nextFriendsUpdateTime_ = GameData::CurrentTimeStamp() + friendsUpdateInterval;
}

void FriendsManager::UpdateFriends() {
    // The comparison is strict: with the next update due at 100, a tick at 100 does nothing and
    // one at 101 sends the request.
    if (nextFriendsUpdateTime_ < GameData::CurrentTimeStamp())
        ForceUpdateFriends();
}

void FriendsManager::OnFriendsList(Http::Response& response) {
    const core::JsonNode* data = response.Data();
    // The data is copied, because TakeAnswer may wait over several frames while the response
    // belongs to the HTTP callback. No data at all becomes a null node.
    CoroutineHelper::Play(TakeAnswer(data != nullptr ? *data : core::JsonNode()));
}

void FriendsManager::OnFriendsFailed(Http::Response&) {
    engine::Debug::Log("Friends update failed");
}

// Replaces the whole list, so a friend missing from the new rows is gone. Anything but an array
// counts as an empty list, which still sets friends_: known to be empty differs from not yet
// known. Rows without an integer id and status are skipped one by one and do not spoil the rest.
void FriendsManager::SetFriendsScoresData(const core::JsonNode& rows) {
    friendsScoresData_ = std::make_unique<core::JsonNode>(rows.is_array() ? rows : core::JsonNode::array());
    friends_.emplace();
    for (const core::JsonNode& row : *friendsScoresData_) {
        if (!row.is_object())
            continue;
        const auto id = row.find("id");
        const auto status = row.find("status");
        if (id == row.end() || !id->is_number_integer() || status == row.end() ||
            !status->is_number_integer())
            continue;
        const int64_t value = status->get<int64_t>();
        // Checked before the row becomes a ScoresFriend; a number outside the range from 0 to
        // STATUS_BLOCKED would match no known status.
        if (value < 0 || value > static_cast<int64_t>(HV::Models::FriendStatus::STATUS_BLOCKED))
            continue;
        // If an id comes twice, the later row wins. Each friend gets his own shared copy of the
        // row, so he does not depend on friendsScoresData_ being kept.
        friends_->insert_or_assign(
            static_cast<int32_t>(id->get<int64_t>()),
            HV::Models::ScoresFriend(JsonPrefs(std::make_shared<const core::JsonNode>(row))));
    }
}

bool FriendsManager::CheckIfAlreadyFriends(int32_t playerId) const {
    if (!friends_)
        return false;
    const auto found = friends_->find(playerId);
    return found != friends_->end() && found->second.Status() == HV::Models::FriendStatus::STATUS_ACCEPTED;
}

// Needs both sides: the row must carry social data, and its uid must be among those the player's
// own network gave in socialFriendsUids.
bool FriendsManager::IsSocialFriend(int32_t playerId) const {
    if (!friends_)
        return false;
    const auto found = friends_->find(playerId);
    if (found == friends_->end() || !found->second.Social())
        return false;
    const std::string& uid = found->second.Social()->Uid();
    return std::find(socialFriendsUids.begin(), socialFriendsUids.end(), uid) != socialFriendsUids.end();
}

bool FriendsManager::HasAcceptedFriends() const {
    if (!friends_)
        return false;
    // The list holds the player's own row too, which is nobody's friendship.
    return std::any_of(friends_->begin(), friends_->end(), [](const auto& entry) {
        return entry.first != ProfileInfo::profileId &&
               entry.second.Status() == HV::Models::FriendStatus::STATUS_ACCEPTED;
    });
}

// True for a player who is not in the list or is blocked. Together with
// CanShowRemoveFromFriendsButton it splits all other players in two, so both buttons are never
// offered at once; before the first list, for the player himself and for social friends neither
// is.
bool FriendsManager::CanShowAddToFriendsButton(int32_t playerId) const {
    if (!friends_ || playerId == ProfileInfo::profileId || IsSocialFriend(playerId))
        return false;
    const auto found = friends_->find(playerId);
    return found == friends_->end() || found->second.Status() == HV::Models::FriendStatus::STATUS_BLOCKED;
}

bool FriendsManager::CanShowRemoveFromFriendsButton(int32_t playerId) const {
    if (!friends_ || playerId == ProfileInfo::profileId || IsSocialFriend(playerId))
        return false;
    const auto found = friends_->find(playerId);
    // Any listed status but blocked will do, not only an accepted one, so a friendship not yet
    // accepted can be removed too.
    return found != friends_->end() && found->second.Status() != HV::Models::FriendStatus::STATUS_BLOCKED;
}

// Both fields go together or not at all, since uids mean nothing without the network they belong
// to. They are sent as the text of a JSON array, such as ["12","34"].
void FriendsManager::AddSocialFriendsToRequest(Http::Request& request) const {
    if (social.empty() || socialFriendsUids.empty())
        return;
    request.Form().AddField("friends", core::JsonNode(socialFriendsUids).dump());
    request.Form().AddField("social", social);
}

std::shared_ptr<Http::Request> FriendsManager::FriendRequest(const char* path, int32_t playerId) const {
    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest(path);
    request->Form().AddField("playerId", std::to_string(playerId));
    AddSocialFriendsToRequest(*request);
    return request;
}

void FriendsManager::AddToFriends(const HV::Models::Player& player, std::function<void()> onSuccess) {
    Http::Manager::StartAsyncRequest(
        FriendRequest("/player/addFriend", player.Id()),
        TakeListThen([name = player.NickName(), onSuccess = std::move(onSuccess)] {
            if (onSuccess)
                onSuccess();
            MessageBox::Show(
                MessageBox::Type::Info,
                Localizer::GetText("ChatSentRequestToAddAsFriend", name,
                                   Clock::GetTimerString(static_cast<int64_t>(friendsUpdateInterval), true)));
        }),
        [](Http::Response&) { MessageBox::Show(MessageBox::Type::Info, "Failed to add friend"); });
}

void FriendsManager::RemoveFromFriends(int32_t playerId, std::function<void()> onSuccess) {
    std::shared_ptr<Http::Request> request = FriendRequest("/player/removeFriend", playerId);
    Http::Manager::StartAsyncRequest(
        std::move(request), TakeListThen(std::move(onSuccess)),
        [](Http::Response&) { MessageBox::Show(MessageBox::Type::Info, "Failed to remove friend"); });
}

// Wraps a success callback so that the list in the answer is taken as well. The manager may be
// gone by then, in which case the list is dropped but onSuccess still runs. onSuccess does not
// wait for the list: if another answer is being taken, this one is still queued in TakeAnswer.
std::function<void(Http::Response&)> FriendsManager::TakeListThen(std::function<void()> onSuccess) {
    const engine::Ref<FriendsManager> self(this);
    return [self, onSuccess = std::move(onSuccess)](Http::Response& response) {
        if (FriendsManager* manager = self.get())
            manager->OnFriendsList(response);
        if (onSuccess)
            onSuccess();
    };
}

void FriendsManager::AcceptFriendshipRequest(int32_t playerId, std::function<void()> onSuccess,
                                             std::function<void()> onFail) {
    AnswerRequest("/player/acceptFriend", "Can't accept request to add as friend. Error: ", playerId,
                  std::move(onSuccess), std::move(onFail));
}

void FriendsManager::DeclineFriendshipRequest(int32_t playerId, std::function<void()> onSuccess,
                                              std::function<void()> onFail) {
    AnswerRequest("/player/declineFriend", "Can't reject request to add as friend. Error: ", playerId,
                  std::move(onSuccess), std::move(onFail));
}

// errorText is kept as a bare pointer until the answer comes, so it must outlive the call; both
// callers pass string literals. A failure is only logged here, and telling the player is left to
// onFail.
void FriendsManager::AnswerRequest(const char* path, const char* errorText, int32_t playerId,
                                   std::function<void()> onSuccess, std::function<void()> onFail) {
    Http::Manager::StartAsyncRequest(FriendRequest(path, playerId), TakeListThen(std::move(onSuccess)),
                                     [errorText, onFail = std::move(onFail)](Http::Response& response) {
                                         engine::Debug::LogError(errorText + response.error());
                                         if (onFail)
                                             onFail();
                                     });
}

// Takes answers one at a time. If a second one arrives while the first is being taken, it yields
// each frame until the flag drops, so that two runs of the hook do not mix. The answer is a value
// parameter and so lives in the coroutine's frame across the waits.
engine::Routine FriendsManager::TakeAnswer(core::JsonNode answer) {
    const engine::Ref<FriendsManager> self(this);
    while (self && self->friendsUpdateInProgress_)
        co_yield nullptr;
    // The manager may have been destroyed during the wait, and the members below are reached
    // through this, so the check has to come first.
    if (!self)
        co_return;
    friendsUpdateInProgress_ = true;
    // Without a hook the answer is dropped, and the flag is set and cleared without a pause.
    if (takeFriendsList) {
        auto taking = std::make_unique<engine::Routine>(takeFriendsList(std::move(answer)));
        co_yield std::move(taking);
    }
    // Tested again because the hook's routine may have run over several frames. Clearing the flag
    // is what lets the next waiting answer proceed.
    if (self)
        self->friendsUpdateInProgress_ = false;
}
